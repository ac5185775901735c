#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/bridge/header_values.hpp"
#include "host/bridge/json_body.hpp"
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

// The JSON library names a faulty \u escape of a surrogate by which of its two readers met it:
// the quick one, where at least 11 bytes of its buffer are left, or the careful one near the
// buffer's end (and at its 4096-byte windows in a long string). A lone low surrogate is then a
// "leading" or a "trailing" fault, a bad second half a "trailing" one or "expected hex digit";
// a text read in pieces meets buffer ends elsewhere than the whole text does.
bool is_escape_fault(const std::string& text) {
    return text == "illegal leading surrogate" || text == "illegal trailing surrogate" ||
           text == "expected hex digit";
}

// However its command takes a JSON body, and however the body arrives, it is judged alike: as a
// value, as checked text, or checked piece by piece and kept nowhere.
void check_body_forms(std::string_view body) {
    using kelto::host::bridge::BodyType;
    using kelto::host::bridge::JsonBodyForm;
    const std::vector<std::uint8_t> bytes(body.begin(), body.end());
    const auto as_value =
        kelto::host::bridge::decode_scheme_body(BodyType::json, bytes, JsonBodyForm::value);
    const auto same = [&](const std::expected<void, std::string>& verdict) {
        KELTO_FUZZ_CHECK(verdict.has_value() == as_value.has_value());
        if (!as_value) {
            KELTO_FUZZ_CHECK(
                verdict.error() == as_value.error() ||
                (is_escape_fault(verdict.error()) && is_escape_fault(as_value.error())));
        }
    };
    for (const auto form : {JsonBodyForm::checked_text, JsonBodyForm::checked_only}) {
        const auto other = kelto::host::bridge::decode_scheme_body(BodyType::json, bytes, form);
        same(other ? std::expected<void, std::string>() : std::unexpected(other.error()));
    }
    // Pieces of a length the body itself chooses, as an engine's reads might cut it.
    const std::size_t piece =
        body.empty() ? 1 : std::size_t{1} + static_cast<unsigned char>(body[0]) % 16u;
    kelto::host::bridge::JsonTextCheck check;
    check.write(body.empty() ? std::string_view("{}") : std::string_view());
    for (std::size_t at = 0; at < body.size(); at += piece) {
        check.write(body.substr(at, piece));
    }
    same(check.finish());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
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
        if (value != "\x01") {
            headers.emplace_back(std::string(name), std::string(value));
        }
    }
    const std::string body(input);
    check_body_forms(body);
    bool body_read = false;
    auto parsed = kelto::host::bridge::parse_scheme_request(
        path, headers, [&]() -> std::expected<std::vector<std::uint8_t>, std::string> {
            KELTO_FUZZ_CHECK(!body_read);
            body_read = true;
            return std::vector<std::uint8_t>(body.begin(), body.end());
        });
    if (!parsed) {
        KELTO_FUZZ_CHECK(is_known_fault(parsed.error()));
        return 0;
    }
    std::string_view trimmed = path;
    if (trimmed.starts_with('/')) {
        trimmed.remove_prefix(1);
    }
    KELTO_FUZZ_CHECK(parsed->command ==
                     kelto::runtime::utf8_lossy(kelto::runtime::percent_decode(trimmed)));
    KELTO_FUZZ_CHECK(kelto::runtime::is_valid_utf8(parsed->command));
    const auto callback = kelto::host::bridge::find_header(headers, "Shell-Callback");
    const auto error = kelto::host::bridge::find_header(headers, "Shell-Error");
    KELTO_FUZZ_CHECK(callback && parse_decimal_u32(*callback) == parsed->callback);
    KELTO_FUZZ_CHECK(error && parse_decimal_u32(*error) == parsed->error);
    KELTO_FUZZ_CHECK(body_read);
    if (const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&parsed->body)) {
        KELTO_FUZZ_CHECK(std::string(bytes->begin(), bytes->end()) == body);
    }
    KELTO_FUZZ_CHECK(parsed->headers.size() == headers.size());
    return 0;
}
