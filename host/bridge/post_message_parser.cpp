#include "host/bridge/post_message_parser.hpp"

#include <limits>

#include <boost/json/parse.hpp>

#include "host/bridge/bridge_protocol.hpp"
#include "host/bridge/header_values.hpp"

namespace kelto::host::bridge {
namespace {

using Fault = std::unexpected<PostMessageFault>;

Fault console(std::string text) {
    return Fault(PostMessageFault{std::move(text)});
}

std::string missing(std::string_view field) {
    return "missing field `" + std::string(field) + "`";
}

std::string wrong_type(std::string_view field, std::string_view expected) {
    return "invalid type for field `" + std::string(field) + "`: expected " + std::string(expected);
}

std::optional<std::uint32_t> as_u32(const boost::json::value& value) {
    if (value.is_uint64() && value.get_uint64() <= std::numeric_limits<std::uint32_t>::max()) {
        return static_cast<std::uint32_t>(value.get_uint64());
    }
    if (value.is_int64() && value.get_int64() >= 0 &&
        value.get_int64() <= std::numeric_limits<std::uint32_t>::max()) {
        return static_cast<std::uint32_t>(value.get_int64());
    }
    return std::nullopt;
}

// The message's "options": its headers, each a valid HTTP header; the transport flag is read
// for its type only.
std::expected<runtime::HttpHeaders, std::string> read_options(const boost::json::value* options) {
    runtime::HttpHeaders headers;
    if (options == nullptr || options->is_null()) {
        return headers;
    }
    if (!options->is_object()) {
        return std::unexpected(wrong_type("options", "an object"));
    }
    const auto& fields = options->get_object();
    if (const auto* blocked = fields.if_contains("customProtocolIpcBlocked");
        blocked != nullptr && !blocked->is_bool()) {
        return std::unexpected(wrong_type("customProtocolIpcBlocked", "a boolean"));
    }
    const auto* given = fields.if_contains("headers");
    if (given == nullptr || given->is_null()) {
        return headers;
    }
    if (!given->is_object()) {
        return std::unexpected(wrong_type("headers", "an object"));
    }
    for (const auto& [name, value] : given->get_object()) {
        if (!value.is_string()) {
            return std::unexpected(wrong_type("headers", "string values"));
        }
        const std::string_view text = value.get_string();
        if (!is_valid_header_name(name) || !is_valid_header_value(text)) {
            return std::unexpected("invalid header `" + std::string(name) + "` `" +
                                   std::string(text) + "`");
        }
        headers.emplace_back(name, text);
    }
    return headers;
}

}  // namespace

std::expected<InvocationRequest, PostMessageFault> parse_post_message(std::string_view text,
                                                                      std::string_view frame_url) {
    boost::system::error_code code;
    auto parsed = boost::json::parse(text, code);
    if (code) {
        return console(code.message());
    }
    if (!parsed.is_object()) {
        return console("invalid type: expected a message object");
    }
    auto& message = parsed.get_object();

    InvocationRequest request;
    const auto* command = message.if_contains("cmd");
    if (command == nullptr) {
        return console(missing("cmd"));
    }
    if (!command->is_string()) {
        return console(wrong_type("cmd", "a string"));
    }
    request.command = command->get_string();

    for (auto [field, target] :
         {std::pair{"callback", &request.callback}, std::pair{"error", &request.error}}) {
        const auto* value = message.if_contains(field);
        if (value == nullptr) {
            return console(missing(field));
        }
        const auto id = as_u32(*value);
        if (!id) {
            return console(wrong_type(field, "a u32"));
        }
        *target = *id;
    }

    auto headers = read_options(message.if_contains("options"));
    if (!headers) {
        return console(std::move(headers.error()));
    }
    request.headers = std::move(*headers);

    auto* payload = message.if_contains("payload");
    if (payload == nullptr) {
        return console(missing("payload"));
    }

    const auto* key = message.if_contains(kInvokeKeyField);
    if (key == nullptr) {
        return console(missing(kInvokeKeyField));
    }
    if (!key->is_string()) {
        return console(wrong_type(kInvokeKeyField, "a string"));
    }
    request.invoke_key = key->get_string();
    request.body = std::move(*payload);

    auto origin = runtime::Url::parse(frame_url);
    if (!origin) {
        return Fault(PostMessageFault{});
    }
    request.origin = std::move(*origin);
    return request;
}

}  // namespace kelto::host::bridge
