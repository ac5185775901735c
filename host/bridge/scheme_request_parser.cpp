#include "host/bridge/scheme_request_parser.hpp"

#include "host/bridge/header_values.hpp"
#include "host/core/bridge_protocol.hpp"
#include "runtime/ascii.hpp"
#include "runtime/percent.hpp"
#include "runtime/utf8.hpp"

namespace kelto::host::bridge {
namespace {

using Fault = std::unexpected<std::string>;

// The content type, or the fault text. A value that cannot be read as text counts as absent.
// `value` is left pointing at the header's value, for the fault of an unsupported type.
std::expected<BodyType, std::string> read_content_type(const runtime::HttpHeaders& headers,
                                                       std::string_view& value) {
    const auto found = find_header(headers, "Content-Type");
    if (!found || !is_visible_ascii(*found)) {
        value = kBytesType;
        return BodyType::bytes;
    }
    if (!parses_as_mime_type(*found)) {
        return Fault("unknown content type");
    }
    value = *found;
    if (runtime::equals_ignoring_case(value, kBytesType)) {
        return BodyType::bytes;
    }
    if (runtime::equals_ignoring_case(value, kJsonType)) {
        return BodyType::json;
    }
    return BodyType::unsupported;
}

// A required header that must be readable as text. The fault texts are made only for a fault.
template <typename Missing, typename NotText>
std::expected<std::string_view, std::string> required_value(const runtime::HttpHeaders& headers,
                                                            std::string_view name, Missing missing,
                                                            NotText not_text) {
    const auto value = find_header(headers, name);
    if (!value) {
        return Fault(missing());
    }
    if (!is_visible_ascii(*value)) {
        return Fault(not_text());
    }
    return *value;
}

std::expected<std::string_view, std::string> required_text(const runtime::HttpHeaders& headers,
                                                           std::string_view name,
                                                           std::string_view missing,
                                                           std::string_view not_text) {
    return required_value(
        headers, name, [missing] { return std::string(missing); },
        [not_text] { return std::string(not_text); });
}

std::expected<std::uint32_t, std::string> callback_id(const runtime::HttpHeaders& headers,
                                                      std::string_view name,
                                                      std::string_view which) {
    const auto must_be = [which](std::string_view what) {
        return "Shell " + std::string(which) + " header value must be a " + std::string(what);
    };
    auto text = required_value(
        headers, name, [name] { return "missing " + std::string(name) + " header"; },
        [&must_be] { return must_be("string"); });
    if (!text) {
        return Fault(std::move(text.error()));
    }
    const auto id = parse_decimal_u32(*text);
    if (!id) {
        return Fault(must_be("numeric string"));
    }
    return *id;
}

}  // namespace

std::expected<SchemeCallHead, std::string> parse_scheme_head(std::string_view path,
                                                             runtime::HttpHeaders headers) {
    SchemeCallHead head;
    InvocationRequest& request = head.request;
    if (path.starts_with('/')) {
        path.remove_prefix(1);
    }
    request.command = runtime::utf8_lossy(runtime::percent_decode(path));

    std::string_view content_type;
    const auto body_type = read_content_type(headers, content_type);
    if (!body_type) {
        return Fault(body_type.error());
    }

    auto key = required_text(headers, kInvokeKeyHeader, "missing Shell-Invoke-Key header",
                             "Shell invoke key header value must be a string");
    if (!key) {
        return Fault(std::move(key.error()));
    }
    request.invoke_key = *key;

    auto origin = required_text(headers, "Origin", "missing Origin header",
                                "Origin header value must be a string");
    if (!origin) {
        return Fault(std::move(origin.error()));
    }
    auto origin_url = runtime::Url::parse(*origin);
    if (!origin_url) {
        return Fault("Origin header is not a valid URL");
    }
    request.origin = std::move(*origin_url);

    auto callback = callback_id(headers, kCallbackHeader, "callback");
    if (!callback) {
        return Fault(std::move(callback.error()));
    }
    request.callback = *callback;
    auto error = callback_id(headers, kErrorHeader, "error");
    if (!error) {
        return Fault(std::move(error.error()));
    }
    request.error = *error;

    if (*body_type == BodyType::unsupported) {
        return Fault("content type " + std::string(content_type) + " is not implemented");
    }
    head.body_type = *body_type;
    request.headers = std::move(headers);
    return head;
}

std::expected<InvokeBody, std::string> decode_scheme_body(BodyType type,
                                                          std::vector<std::uint8_t> body,
                                                          JsonBodyForm form) {
    // Any type but json passes through as raw bytes. parse_scheme_head has already refused
    // unsupported, so a head it returns brings only json or bytes here.
    if (type != BodyType::json) {
        return body;
    }
    const std::string_view text =
        body.empty() ? std::string_view("{}")
                     : std::string_view(reinterpret_cast<const char*>(body.data()), body.size());
    return decode_json_body(text, form);
}

}  // namespace kelto::host::bridge
