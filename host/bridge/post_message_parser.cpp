#include "host/bridge/post_message_parser.hpp"

#include <algorithm>
#include <limits>
#include <tuple>

#include <boost/json/parse.hpp>

#include "host/bridge/header_values.hpp"
#include "host/bridge/json_scanner.hpp"
#include "host/bridge/json_space.hpp"
#include "host/core/bridge_protocol.hpp"
#include "runtime/ascii.hpp"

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

std::optional<std::uint32_t> as_u32(const JsonMember& member) {
    // Negative numbers, fractions and values of other kinds have no `unsigned_value`, so they end
    // up as none, as does 4294967296, one above the largest accepted id.
    if (member.unsigned_value &&
        *member.unsigned_value <= std::numeric_limits<std::uint32_t>::max()) {
        return static_cast<std::uint32_t>(*member.unsigned_value);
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
    // The flag may be absent, but an explicit null is a fault here, unlike for "options" and
    // "headers".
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
        // One bad header fails the whole message; the headers gathered before it are dropped with
        // the local list.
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

// The same faults as `read_options` on the options made into a value, in the same order, but read
// member by member, keeping only the headers named in `kept`.
std::expected<runtime::HttpHeaders, std::string> read_kept_headers(
    std::string_view options, std::span<const std::string_view> kept) {
    runtime::HttpHeaders headers;
    // Syntax first, worded as the value's parser words it.
    if (auto checked = decode_json_body(options, JsonBodyForm::checked_only); !checked) {
        return std::unexpected(std::move(checked.error()));
    }
    options = without_json_space(options);
    if (options == "null") {
        return headers;
    }
    // Later members of the same name win, as in a value.
    std::optional<JsonMember> blocked;
    std::optional<JsonMember> given;
    for (JsonObjectScanner scanner(options);;) {
        auto member = scanner.next();
        if (!member) {
            return std::unexpected(wrong_type("options", "an object"));
        }
        if (!*member) {
            break;
        }
        if ((*member)->name == "customProtocolIpcBlocked") {
            blocked = std::move(**member);
        } else if ((*member)->name == "headers") {
            given = std::move(**member);
        }
    }
    if (blocked && blocked->kind != JsonKind::boolean) {
        return std::unexpected(wrong_type("customProtocolIpcBlocked", "a boolean"));
    }
    if (!given || given->kind == JsonKind::null) {
        return headers;
    }
    if (given->kind != JsonKind::object) {
        return std::unexpected(wrong_type("headers", "an object"));
    }
    for (JsonObjectScanner scanner(given->text);;) {
        // The text was checked whole above: the scan meets no fault.
        auto member = scanner.next();
        if (!member || !*member) {
            break;
        }
        auto& name = (*member)->name;
        auto& value = (*member)->string;
        if ((*member)->kind != JsonKind::string) {
            return std::unexpected(wrong_type("headers", "string values"));
        }
        if (!is_valid_header_name(name) || !is_valid_header_value(value)) {
            return std::unexpected("invalid header `" + name + "` `" + value + "`");
        }
        if (std::ranges::none_of(kept, [&](std::string_view wanted) {
                return runtime::equals_ignoring_case(name, wanted);
            })) {
            continue;
        }
        auto same =
            std::ranges::find_if(headers, [&](const auto& header) { return header.first == name; });
        if (same != headers.end()) {
            same->second = std::move(value);
        } else {
            headers.emplace_back(std::move(name), std::move(value));
        }
    }
    return headers;
}

}  // namespace

std::expected<PostedCallHead, PostMessageFault> read_post_message_head(std::string_view text,
                                                                       std::string_view frame_url) {
    // Later members of the same name win, as in the page's own JSON.parse.
    std::optional<JsonMember> command;
    std::optional<JsonMember> callback;
    std::optional<JsonMember> error;
    std::optional<JsonMember> options;
    std::optional<JsonMember> payload;
    std::optional<JsonMember> key;
    JsonObjectScanner scanner(text);
    while (true) {
        auto member = scanner.next();
        if (!member) {
            // The scanner gives a syntax error for text that is not JSON and none for valid JSON
            // that is not an object, which has no parser message to pass on.
            if (member.error().syntax) {
                return console(member.error().syntax->message());
            }
            return console("invalid type: expected a message object");
        }
        if (!*member) {
            break;
        }
        auto& found = **member;
        // Pairs each known name with the slot it fills. A member with any other name matches
        // nothing and is dropped.
        for (auto [name, slot] :
             {std::pair{std::string_view("cmd"), &command},
              std::pair{std::string_view("callback"), &callback},
              std::pair{std::string_view("error"), &error},
              std::pair{std::string_view("options"), &options},
              std::pair{std::string_view("payload"), &payload}, std::pair{kInvokeKeyField, &key}}) {
            if (found.name == name) {
                *slot = std::move(found);
                // `found` has just been moved from, so its name must not be compared again.
                break;
            }
        }
    }

    PostedCallHead head;
    InvocationRequest& request = head.request;
    // The checks run in a fixed order and the first failure is the one reported: `{}` gives the
    // missing `cmd` message even though every other required member is missing too.
    if (!command) {
        return console(missing("cmd"));
    }
    if (command->kind != JsonKind::string) {
        return console(wrong_type("cmd", "a string"));
    }
    request.command = std::move(command->string);

    // An id given as null is present but has no integer, so it is reported as a wrong type and not
    // as missing.
    for (auto [field, member, target] : {std::tuple{"callback", &callback, &request.callback},
                                         std::tuple{"error", &error, &request.error}}) {
        if (!*member) {
            return console(missing(field));
        }
        const auto id = as_u32(**member);
        if (!id) {
            return console(wrong_type(field, "a u32"));
        }
        *target = *id;
    }

    if (!payload) {
        return console(missing("payload"));
    }
    // Text only: if the payload is an array or object, just its brackets and strings have been
    // looked at so far.
    head.payload = payload->text;
    if (options) {
        head.options = options->text;
    }

    // Only presence and type are judged here; the key is handed on in the request without being
    // compared.
    if (!key) {
        return console(missing(kInvokeKeyField));
    }
    if (key->kind != JsonKind::string) {
        return console(wrong_type(kInvokeKeyField, "a string"));
    }
    request.invoke_key = std::move(key->string);

    auto origin = runtime::Url::parse(frame_url);
    if (!origin) {
        // The one fault without a text. It comes last, so a malformed message is reported in words
        // before the frame's URL is looked at.
        return Fault(PostMessageFault{});
    }
    request.origin = std::move(*origin);
    return head;
}

std::expected<InvocationRequest, PostMessageFault> read_post_message_rest(PostedCallHead head,
                                                                          JsonBodyForm form,
                                                                          KeptHeaders kept) {
    InvocationRequest request = std::move(head.request);
    boost::system::error_code code;
    if (!head.options.empty() && kept) {
        auto headers = read_kept_headers(head.options, *kept);
        if (!headers) {
            return console(std::move(headers.error()));
        }
        request.headers = std::move(*headers);
    } else if (!head.options.empty()) {
        const auto options = boost::json::parse(head.options, code);
        if (code) {
            return console(code.message());
        }
        auto headers = read_options(&options);
        if (!headers) {
            return console(std::move(headers.error()));
        }
        request.headers = std::move(*headers);
    }
    auto payload = head.owned_payload != nullptr && head.owned_payload.use_count() == 1
                       ? decode_owned_json_body(std::move(*head.owned_payload), form)
                       : decode_json_body(head.payload, form);
    if (!payload) {
        return console(std::move(payload.error()));
    }
    request.body = std::move(*payload);
    return request;
}

}  // namespace kelto::host::bridge
