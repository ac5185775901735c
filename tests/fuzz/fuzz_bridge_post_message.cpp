#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include <boost/json/serialize.hpp>

#include "host/bridge/callback_script.hpp"
#include "host/bridge/header_values.hpp"
#include "host/bridge/json_scanner.hpp"
#include "host/bridge/post_message_parser.hpp"
#include "host/core/bridge_protocol.hpp"
#include "runtime/ascii.hpp"
#include "tests/fuzz/fuzz_check.hpp"

// Input: the frame's address, a line break, then the posted text. A message either becomes a
// call, is refused with a text for the console, or is dropped for an unreadable frame address;
// the answer script for its payload (as echo would give it back) always carries its text.
namespace {

// Whether the options' last "headers" object names a header twice.
bool has_repeated_header(std::string_view options) {
    using kelto::host::bridge::JsonObjectScanner;
    std::optional<kelto::host::bridge::JsonMember> headers;
    for (JsonObjectScanner scanner(options);;) {
        auto member = scanner.next();
        if (!member || !*member) {
            break;
        }
        if ((*member)->name == "headers") {
            headers = std::move(**member);
        }
    }
    if (!headers || headers->kind != kelto::host::bridge::JsonKind::object) {
        return false;
    }
    std::set<std::string> names;
    for (JsonObjectScanner scanner(headers->text);;) {
        auto member = scanner.next();
        if (!member || !*member) {
            return false;
        }
        if (!names.insert((*member)->name).second) {
            return true;
        }
    }
}

// Undoes the JSON.parse('...') wrapping.
std::string unwrap(std::string_view expression) {
    constexpr std::string_view open = "JSON.parse('";
    if (!expression.starts_with(open)) {
        return std::string(expression);
    }
    expression.remove_prefix(open.size());
    KELTO_FUZZ_CHECK(expression.ends_with("')"));
    expression.remove_suffix(2);
    std::string text;
    for (std::size_t i = 0; i < expression.size(); ++i) {
        if (expression[i] == '\\') {
            ++i;
            KELTO_FUZZ_CHECK(i < expression.size());
            KELTO_FUZZ_CHECK(expression[i] == '\\' || expression[i] == '\'');
        } else {
            KELTO_FUZZ_CHECK(expression[i] != '\'');
        }
        text.push_back(expression[i]);
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto end = input.find('\n');
    const auto frame = input.substr(0, end);
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);

    // The head, then the rest with the payload made a value, as the bridge reads a call.
    auto parsed = [&]() -> std::expected<kelto::host::bridge::InvocationRequest,
                                         kelto::host::bridge::PostMessageFault> {
        auto head = kelto::host::bridge::read_post_message_head(input, frame);
        if (!head) {
            return std::unexpected(std::move(head.error()));
        }
        return kelto::host::bridge::read_post_message_rest(
            std::move(*head), kelto::host::bridge::JsonBodyForm::value);
    }();
    // Whatever its command makes of the payload, a message is judged alike.
    if (auto head = kelto::host::bridge::read_post_message_head(input, frame)) {
        using kelto::host::bridge::JsonBodyForm;
        for (const auto form : {JsonBodyForm::checked_text, JsonBodyForm::checked_only}) {
            const auto other = kelto::host::bridge::read_post_message_rest(*head, form);
            KELTO_FUZZ_CHECK(other.has_value() == parsed.has_value());
            if (!other) {
                KELTO_FUZZ_CHECK(other.error().console_text == parsed.error().console_text);
            }
        }
        // Read for one header only, the options get the same verdict and the kept header its
        // value, unless a header is written twice (each writing is then checked).
        constexpr std::array<std::string_view, 1> kept{"Shell-Channel-Id"};
        const auto some = kelto::host::bridge::read_post_message_rest(*head, JsonBodyForm::value,
                                                                      std::span(kept));
        if (some.has_value() != parsed.has_value() ||
            (!some && some.error().console_text != parsed.error().console_text)) {
            KELTO_FUZZ_CHECK(has_repeated_header(head->options));
        } else if (some) {
            kelto::runtime::HttpHeaders expected;
            for (const auto& header : parsed->headers) {
                if (kelto::runtime::to_lower_ascii(header.first) == "shell-channel-id") {
                    expected.push_back(header);
                }
            }
            KELTO_FUZZ_CHECK(some->headers == expected);
        }
    }
    if (!parsed) {
        if (parsed.error().console_text) {
            KELTO_FUZZ_CHECK(!parsed.error().console_text->empty());
            // The console script holds the text as one string literal.
            const auto script =
                kelto::host::bridge::console_error_script(*parsed.error().console_text);
            KELTO_FUZZ_CHECK(script.starts_with("console.error(\"") && script.ends_with("\")"));
        }
        return 0;
    }
    for (const auto& [name, value] : parsed->headers) {
        KELTO_FUZZ_CHECK(kelto::host::bridge::is_valid_header_name(name));
        KELTO_FUZZ_CHECK(kelto::host::bridge::is_valid_header_value(value));
    }
    const auto& payload = std::get<boost::json::value>(parsed->body);
    const auto json = boost::json::serialize(payload);
    const auto expression = kelto::host::bridge::json_expression(json);
    // The script carries the answer's text exactly (compared as text: the JSON library reads
    // some numbers it wrote one unit in the last place off).
    KELTO_FUZZ_CHECK(unwrap(expression) == json);
    // The answer for the payload: the text inline as the pair's value, or the call with the
    // wrapped expression.
    const auto answer = kelto::host::bridge::outcome_script(kelto::host::outcome::Json{json},
                                                            parsed->callback, parsed->error);
    KELTO_FUZZ_CHECK(
        expression == json
            ? answer == std::string(kelto::host::bridge::kRunCallbackPairCall) +
                            std::to_string(parsed->callback) + "," + json + "])"
            : answer == kelto::host::bridge::run_callback_script(parsed->callback, expression));
    return 0;
}
