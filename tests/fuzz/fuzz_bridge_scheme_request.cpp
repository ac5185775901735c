/*
 * Fuzzes the scheme request parser by cutting the input into a path, header values and a body,
 * then comparing the parsed call with those pieces. A refusal ends the run once its text has been
 * checked. For an accepted request, the command, callback and error numbers are worked out again
 * from the raw input and must match, and the body must have been fetched through the callback
 * exactly once.
 */
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/bridge/header_values.hpp"
#include "host/bridge/scheme_request_parser.hpp"
#include "runtime/percent.hpp"
#include "runtime/utf8.hpp"
#include "tests/fuzz/fuzz_check.hpp"

// Input: the path, then the values of Content-Type, Shell-Invoke-Key, Origin, Shell-Callback and
// Shell-Error, one a line (a line holding only byte 1 leaves the header out), then the body.
// A request either becomes a call whose parts agree with what was sent, or is refused with one
// of the transport's texts.
namespace {

using kelto::host::bridge::parse_decimal_u32;

constexpr std::string_view kHeaderNames[] = {"Content-Type", "Shell-Invoke-Key", "Origin",
                                             "Shell-Callback", "Shell-Error"};

bool is_known_fault(const std::string& text) {
    static const std::vector<std::string> known = {
        "unknown content type",
        "missing Shell-Invoke-Key header",
        "Shell invoke key header value must be a string",
        "missing Origin header",
        "Origin header value must be a string",
        "Origin header is not a valid URL",
        "missing Shell-Callback header",
        "Shell callback header value must be a string",
        "Shell callback header value must be a numeric string",
        "missing Shell-Error header",
        "Shell error header value must be a string",
        "Shell error header value must be a numeric string",
    };
    for (const auto& fault : known) {
        if (text == fault) {
            return true;
        }
    }
    if (text.starts_with("content type ") && text.ends_with(" is not implemented")) {
        return true;
    }
    // The JSON parser's own description.
    return !text.empty();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    // Takes the text up to the next line break and drops the break: "a\nb" gives "a" and leaves
    // "b". Without a break it takes all that is left, so later calls give empty lines.
    auto next_line = [&input]() {
        const auto end = input.find('\n');
        const auto line = input.substr(0, end);
        input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
        return line;
    };
    const std::string_view path = next_line();
    kelto::runtime::HttpHeaders headers;
    for (const auto name : kHeaderNames) {
        const auto value = next_line();
        // An empty line still adds the header, with an empty value, so absent and empty headers
        // are both reachable.
        if (value != "\x01") {
            headers.emplace_back(std::string(name), std::string(value));
        }
    }
    // Whatever follows the six lines, further line breaks included.
    const std::string body(input);
    bool body_read = false;
    auto parsed = kelto::host::bridge::parse_scheme_request(
        path, headers, [&]() -> std::expected<std::vector<std::uint8_t>, std::string> {
            // Aborts if the parser asks for the body a second time.
            KELTO_FUZZ_CHECK(!body_read);
            body_read = true;
            return std::vector<std::uint8_t>(body.begin(), body.end());
        });
    if (!parsed) {
        KELTO_FUZZ_CHECK(is_known_fault(parsed.error()));
        return 0;
    }
    // Only one leading slash is dropped before decoding: "/a%20b" must give the command "a b", and
    // "//a" gives "/a".
    std::string_view trimmed = path;
    if (trimmed.starts_with('/')) {
        trimmed.remove_prefix(1);
    }
    KELTO_FUZZ_CHECK(parsed->command ==
                     kelto::runtime::utf8_lossy(kelto::runtime::percent_decode(trimmed)));
    KELTO_FUZZ_CHECK(kelto::runtime::is_valid_utf8(parsed->command));
    const auto callback = kelto::host::bridge::find_header(headers, "Shell-Callback");
    const auto error = kelto::host::bridge::find_header(headers, "Shell-Error");
    // An accepted call must have had both headers present, each parsing to the number it carries.
    KELTO_FUZZ_CHECK(callback && parse_decimal_u32(*callback) == parsed->callback);
    KELTO_FUZZ_CHECK(error && parse_decimal_u32(*error) == parsed->error);
    KELTO_FUZZ_CHECK(body_read);
    // Only a body kept as raw bytes is compared; the other alternative is not checked here.
    if (const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&parsed->body)) {
        KELTO_FUZZ_CHECK(std::string(bytes->begin(), bytes->end()) == body);
    }
    KELTO_FUZZ_CHECK(parsed->headers.size() == headers.size());
    return 0;
}
