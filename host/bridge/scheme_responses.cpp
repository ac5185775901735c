#include "host/bridge/scheme_responses.hpp"

#include <boost/json/serialize.hpp>

#include "host/core/bridge_protocol.hpp"

namespace kelto::host::bridge {
namespace {

runtime::HttpResponse response(std::uint16_t status) {
    runtime::HttpResponse answer;
    answer.status = status;
    // Browsers hide most response headers from scripts of another origin, so the verdict header
    // has to be exposed by name.
    answer.headers = {{"access-control-allow-origin", "*"},
                      {"access-control-expose-headers", std::string(kResponseHeader)}};
    return answer;
}

std::vector<std::uint8_t> bytes_of(std::string_view text) {
    return {text.begin(), text.end()};
}

runtime::HttpResponse text_response(std::uint16_t status, std::string_view text) {
    auto answer = response(status);
    answer.headers.emplace_back("content-type", "text/plain");
    answer.body = bytes_of(text);
    return answer;
}

runtime::HttpResponse answered(std::string_view verdict, std::string_view type,
                               std::vector<std::uint8_t> body) {
    auto answer = response(200);
    answer.headers.emplace_back("content-type", std::string(type));
    answer.headers.emplace_back(std::string(kResponseHeader), std::string(verdict));
    answer.body = std::move(body);
    return answer;
}

}  // namespace

runtime::HttpResponse preflight_response() {
    auto answer = response(200);
    // Without this, the browser would stop a cross-origin call that carries the bridge's own
    // headers at the preflight.
    answer.headers.emplace_back("access-control-allow-headers", "*");
    return answer;
}

runtime::HttpResponse method_not_allowed_response() {
    return text_response(405, "only POST and OPTIONS are allowed");
}

runtime::HttpResponse request_fault_response(std::string_view text) {
    return text_response(500, text);
}

runtime::HttpResponse outcome_response(InvocationOutcome outcome) {
    if (auto* json = std::get_if<outcome::Json>(&outcome)) {
        return answered("ok", kJsonType, bytes_of(json->text));
    }
    if (auto* bytes = std::get_if<outcome::Bytes>(&outcome)) {
        return answered("ok", kBytesType, std::move(bytes->bytes));
    }
    // std::get throws if the outcome is none of the three kinds, so a new kind needs its own
    // branch above.
    const auto& failure = std::get<outcome::Failure>(outcome);
    return answered("error", kJsonType, bytes_of(boost::json::serialize(failure.error)));
}

}  // namespace kelto::host::bridge
