/*
 * Checks how a request to the custom scheme, made of a path, headers and a body, becomes an
 * InvocationRequest or an error text. The work has two stages: parse_scheme_head takes the command
 * from the path, checks the headers and settles the body type, then decode_scheme_body turns the
 * bytes into JSON or leaves them raw. The local parse helper joins both and returns the first
 * error. Tests start from a good set of headers and change one or two of them, so a failure points
 * at the header that was touched.
 */
#include "host/bridge/scheme_request_parser.hpp"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>

namespace kelto::host::bridge {
namespace {

// The punctuation is deliberate test matter: the key must come out of the header exactly as it
// went in.
constexpr std::string_view kKey = "k3y.of-20+characters";

// Callback and error carry different numbers, 12 and 34, so that a parser which swapped them would
// be noticed.
runtime::HttpHeaders good_headers(std::string content_type = "application/json") {
    return {{"Content-Type", std::move(content_type)},
            {"Shell-Invoke-Key", std::string(kKey)},
            {"Origin", "shell://localhost"},
            {"Shell-Callback", "12"},
            {"Shell-Error", "34"}};
}

// Replaces a header, or just removes it when the value is nullopt. An empty string is a value, so
// it leaves a header that is present but empty. The headers are taken and returned by value, which
// lets calls be nested to change several.
runtime::HttpHeaders with(runtime::HttpHeaders headers, std::string_view name,
                          std::optional<std::string> value) {
    // Names are compared exactly here, case included. A name spelled differently from good_headers
    // would remove nothing and add a second header beside the first.
    std::erase_if(headers, [&](const auto& header) { return header.first == name; });
    if (value) {
        headers.emplace_back(std::string(name), *value);
    }
    return headers;
}

// Read as the bridge reads a call: the head, then the body in the type the head found.
std::expected<InvocationRequest, std::string> parse(std::string_view path,
                                                    runtime::HttpHeaders headers,
                                                    std::string_view body) {
    // Checked before the body is touched, so a header fault wins over a body fault.
    auto head = parse_scheme_head(path, std::move(headers));
    if (!head) {
        return std::unexpected(std::move(head.error()));
    }
    // Copying by iterators keeps zero bytes, and a char of 0xFF becomes the byte 255.
    auto decoded =
        decode_scheme_body(head->body_type, std::vector<std::uint8_t>(body.begin(), body.end()));
    if (!decoded) {
        return std::unexpected(std::move(decoded.error()));
    }
    head->request.body = std::move(*decoded);
    // The request is a member of a local, which a plain return would copy, body included; the move
    // avoids that.
    return std::move(head->request);
}

struct FaultCase {
    runtime::HttpHeaders headers;
    std::string body;
    std::string expected;
};

class SchemeRequestFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(SchemeRequestFaultTest, RefusesWithItsText) {
    const auto& param = GetParam();
    // The path is good in each case, so the fault has to come from the headers or the body.
    auto parsed = parse("/echo", param.headers, param.body);
    ASSERT_FALSE(parsed.has_value());
    EXPECT_EQ(parsed.error(), param.expected);
}

// The two bytes after `json` lie outside ASCII. As a content type this is expected to count as no
// readable type, giving a raw body rather than JSON or a fault.
const std::string kHighByte = "application/json\xC3\xA9";

// Header values fail in two steps. Control characters, DEL and bytes above ASCII give `must be a
// string`; readable text that is no u32 gives `must be a numeric string`. The latter covers a lone
// sign, an empty value, a leading space (nothing is trimmed), hexadecimal, and 4294967296, one
// past the largest u32. Content types are matched whole: `application/json; charset=utf-8` is well
// formed but not taken as JSON.
INSTANTIATE_TEST_SUITE_P(
    Faults, SchemeRequestFaultTest,
    ::testing::Values(
        FaultCase{with(good_headers(), "Content-Type", "json"), "{}", "unknown content type"},
        FaultCase{with(good_headers(), "Content-Type", "application/"), "{}",
                  "unknown content type"},
        FaultCase{with(good_headers(), "Shell-Invoke-Key", std::nullopt), "{}",
                  "missing Shell-Invoke-Key header"},
        FaultCase{with(good_headers(), "Shell-Invoke-Key", "k\x01y"), "{}",
                  "Shell invoke key header value must be a string"},
        FaultCase{with(good_headers(), "Origin", std::nullopt), "{}", "missing Origin header"},
        FaultCase{with(good_headers(), "Origin", "shell://l\xC3\xA9"), "{}",
                  "Origin header value must be a string"},
        FaultCase{with(good_headers(), "Origin", "null"), "{}", "Origin header is not a valid URL"},
        FaultCase{with(good_headers(), "Shell-Callback", std::nullopt), "{}",
                  "missing Shell-Callback header"},
        FaultCase{with(good_headers(), "Shell-Callback", "1\x7F"), "{}",
                  "Shell callback header value must be a string"},
        FaultCase{with(good_headers(), "Shell-Callback", "-7"), "{}",
                  "Shell callback header value must be a numeric string"},
        FaultCase{with(good_headers(), "Shell-Callback", "+"), "{}",
                  "Shell callback header value must be a numeric string"},
        FaultCase{with(good_headers(), "Shell-Callback", "-"), "{}",
                  "Shell callback header value must be a numeric string"},
        FaultCase{with(good_headers(), "Shell-Callback", ""), "{}",
                  "Shell callback header value must be a numeric string"},
        FaultCase{with(good_headers(), "Shell-Callback", "4294967296"), "{}",
                  "Shell callback header value must be a numeric string"},
        FaultCase{with(good_headers(), "Shell-Callback", " 7"), "{}",
                  "Shell callback header value must be a numeric string"},
        FaultCase{with(good_headers(), "Shell-Error", std::nullopt), "{}",
                  "missing Shell-Error header"},
        FaultCase{with(good_headers(), "Shell-Error", "\xFF"), "{}",
                  "Shell error header value must be a string"},
        FaultCase{with(good_headers(), "Shell-Error", "0x10"), "{}",
                  "Shell error header value must be a numeric string"},
        FaultCase{good_headers(), "{\"a\":", "incomplete JSON"},
        FaultCase{good_headers("application/json; charset=utf-8"), "{}",
                  "content type application/json; charset=utf-8 is not implemented"},
        FaultCase{good_headers("text/plain"), "x", "content type text/plain is not implemented"},
        // The first fault wins: the content type is checked before the key.
        FaultCase{with(with(good_headers("bad"), "Shell-Invoke-Key", std::nullopt), "Origin",
                       std::nullopt),
                  "{}", "unknown content type"},
        // Every header is checked before an unsupported type is refused.
        FaultCase{with(good_headers("text/plain"), "Origin", std::nullopt), "x",
                  "missing Origin header"}));

TEST(SchemeRequestParser, ReadsEveryPart) {
    auto headers = good_headers();
    headers.emplace_back("X-Extra", "yes");
    auto parsed =
        parse("/plugin%3Awindow%7Ctitle", with(headers, "Shell-Callback", "+7"), R"({"a":[1,2]})");
    ASSERT_TRUE(parsed.has_value()) << parsed.error();
    EXPECT_EQ(parsed->command, "plugin:window|title");
    EXPECT_EQ(parsed->callback, 7U);
    EXPECT_EQ(parsed->error, 34U);
    EXPECT_EQ(parsed->invoke_key, kKey);
    EXPECT_EQ(parsed->origin.str(), "shell://localhost");
    EXPECT_EQ(std::get<boost::json::value>(parsed->body), boost::json::parse(R"({"a":[1,2]})"));
    // Five good headers plus X-Extra make six: replacing Shell-Callback leaves the count alone,
    // and headers the parser has read stay in the request.
    EXPECT_EQ(parsed->headers.size(), 6U);
}

TEST(SchemeRequestParser, BodyFollowsTheContentType) {
    // The trailing brace makes the raw bytes look a little like JSON; they must still come back
    // untouched. In the cases below the length 3 is given explicitly, since the leading zero byte
    // would otherwise end the literal at once.
    const std::vector<std::uint8_t> raw{0, 255, '{'};
    struct Case {
        std::optional<std::string> content_type;
        std::string body;
        bool json;
    };
    // A missing type, an octet stream and an unreadable type all give bytes. The odd capitals show
    // that types are matched without regard to case.
    for (const auto& [type, body, json] : std::vector<Case>{
             {std::nullopt, std::string("\0\xFF{", 3), false},
             {"APPLICATION/OCTET-STREAM", std::string("\0\xFF{", 3), false},
             {kHighByte, std::string("\0\xFF{", 3), false},
             {"Application/Json", "", true},
         }) {
        SCOPED_TRACE(type.value_or("(none)"));
        auto parsed = parse("/echo", with(good_headers(), "Content-Type", type), body);
        ASSERT_TRUE(parsed.has_value()) << parsed.error();
        if (json) {
            // An empty JSON body is the empty object.
            EXPECT_EQ(std::get<boost::json::value>(parsed->body), boost::json::object());
        } else {
            EXPECT_EQ(std::get<std::vector<std::uint8_t>>(parsed->body), raw);
        }
    }
}

TEST(SchemeRequestParser, CommandIsDecodedLossily) {
    // %20 becomes a space and %E2%82%AC is a valid three-byte UTF-8 character that is kept. %FF
    // can't occur in UTF-8, so it is replaced by U+FFFD, the bytes EF BF BD, instead of failing
    // the call.
    auto parsed = parse("/a%20b%FF%E2%82%AC", good_headers(), "{}");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->command, "a b\xEF\xBF\xBD\xE2\x82\xAC");
}

}  // namespace
}  // namespace kelto::host::bridge
