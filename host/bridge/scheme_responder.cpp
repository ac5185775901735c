#include "host/bridge/scheme_responder.hpp"

#include <boost/json/serialize.hpp>

#include "host/core/bridge_protocol.hpp"

namespace kelto::host::bridge {
namespace {

runtime::HttpResponse response(std::uint16_t status) {
    runtime::HttpResponse answer;
    answer.status = status;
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

runtime::HttpResponse preflight_response() {
    auto answer = response(200);
    answer.headers.emplace_back("access-control-allow-headers", "*");
    return answer;
}

runtime::HttpResponse outcome_response(InvocationOutcome outcome) {
    if (auto* json = std::get_if<outcome::Json>(&outcome)) {
        return answered("ok", kJsonType, bytes_of(json->text));
    }
    if (auto* bytes = std::get_if<outcome::Bytes>(&outcome)) {
        return answered("ok", kBytesType, std::move(bytes->bytes));
    }
    const auto& failure = std::get<outcome::Failure>(outcome);
    return answered("error", kJsonType, bytes_of(boost::json::serialize(failure.error)));
}

}  // namespace

void SchemeResponder::answer_preflight() const {
    request_->respond(preflight_response());
}

void SchemeResponder::answer_method_not_allowed() const {
    request_->respond(text_response(405, "only POST and OPTIONS are allowed"));
}

void SchemeResponder::answer_fault(std::string_view text) const {
    request_->respond(text_response(500, text));
}

void SchemeResponder::answer_refusal(boost::json::value error) const {
    request_->respond(outcome_response(outcome::Failure{std::move(error)}));
}

std::shared_ptr<Responder> SchemeResponder::command_responder() const {
    return std::make_shared<Responder>(
        [request = request_, main_thread = main_thread_](InvocationOutcome outcome) {
            // The engine is answered on the main thread only; an answer made there goes out at
            // once.
            main_thread.run_on_main_thread(
                [request, response = outcome_response(std::move(outcome))]() mutable {
                    request->respond(std::move(response));
                });
        });
}

}  // namespace kelto::host::bridge
