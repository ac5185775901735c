/*
 * Checks how the text of a posted message and the URL of its frame become a call.
 * parse_post_message returns either the filled-in call or a fault, and the fault may hold a text
 * for the page's console. A fault without that text means the message is dropped silently, so the
 * tests look at its presence as well as its wording.
 */
#include "host/bridge/post_message_parser.hpp"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>

namespace kelto::host::bridge {
namespace {

constexpr std::string_view kFrame = "https://apps.kelto.example/app";

// The callback ids are the two ends of the 32-bit range, 4294967295 and 0. The member named
// unknown does not make the message fail, and neither does the extra option beside the headers.
TEST(PostMessageParser, ReadsAMessageAsThePageWritesIt) {
    auto parsed = parse_post_message(
        R"({"cmd":"echo","callback":4294967295,"error":0,"options":{"headers":{"X-A":"1"},)"
        R"("customProtocolIpcBlocked":true},"payload":{"v":[1,"x"]},"__SHELL_INVOKE_KEY__":"key",)"
        R"("unknown":1})",
        kFrame);
    // The streamed text is evaluated only when the assertion fails, which matters because error()
    // may not be called on a result that holds a value.
    ASSERT_TRUE(parsed.has_value()) << parsed.error().console_text.value_or("dropped");
    EXPECT_EQ(parsed->command, "echo");
    EXPECT_EQ(parsed->callback, 4294967295U);
    EXPECT_EQ(parsed->error, 0U);
    EXPECT_EQ(parsed->invoke_key, "key");
    // The origin comes from the frame argument, not from the message, and keeps its path.
    EXPECT_EQ(parsed->origin.str(), kFrame);
    EXPECT_EQ(parsed->headers, (runtime::HttpHeaders{{"X-A", "1"}}));
    EXPECT_EQ(std::get<boost::json::value>(parsed->body), boost::json::parse(R"({"v":[1,"x"]})"));
}

TEST(PostMessageParser, OptionsAndNullPayloadAreOptionalInTheirOwnWays) {
    auto parsed = parse_post_message(
        R"({"cmd":"c","callback":1,"error":2,"payload":null,"__SHELL_INVOKE_KEY__":"k"})", kFrame);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_TRUE(parsed->headers.empty());
    // A payload of null is present and gives a null value. Leaving the member out is a fault, as
    // the cases below show, whereas missing options just mean no headers.
    EXPECT_TRUE(std::get<boost::json::value>(parsed->body).is_null());
}

// One faulty message and the exact console text it must produce.
struct FaultCase {
    std::string text;
    std::string expected;
};

class PostMessageFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(PostMessageFaultTest, TellsTheConsole) {
    auto parsed = parse_post_message(GetParam().text, kFrame);
    ASSERT_FALSE(parsed.has_value());
    // Must hold before the text is dereferenced, since a silent drop leaves it empty.
    ASSERT_TRUE(parsed.error().console_text.has_value());
    EXPECT_EQ(*parsed.error().console_text, GetParam().expected);
}

// Most cases change one thing in an otherwise good message, so the expected text names that one
// fault. For the ids, -1, 1.5 and 4294967296 fail alike: negative, fractional, and one past the
// largest 32-bit value. The line break in a header value appears unescaped in the expected text.
INSTANTIATE_TEST_SUITE_P(
    Faults, PostMessageFaultTest,
    ::testing::Values(
        FaultCase{"{", "incomplete JSON"},
        FaultCase{"[1]", "invalid type: expected a message object"},
        FaultCase{R"({"callback":1,"error":2,"payload":0,"__SHELL_INVOKE_KEY__":"k"})",
                  "missing field `cmd`"},
        FaultCase{R"({"cmd":"c","error":2,"payload":0,"__SHELL_INVOKE_KEY__":"k"})",
                  "missing field `callback`"},
        FaultCase{R"({"cmd":"c","callback":-1,"error":2,"payload":0,"__SHELL_INVOKE_KEY__":"k"})",
                  "invalid type for field `callback`: expected a u32"},
        FaultCase{
            R"({"cmd":"c","callback":1,"error":4294967296,"payload":0,"__SHELL_INVOKE_KEY__":"k"})",
            "invalid type for field `error`: expected a u32"},
        FaultCase{R"({"cmd":"c","callback":1.5,"error":2,"payload":0,"__SHELL_INVOKE_KEY__":"k"})",
                  "invalid type for field `callback`: expected a u32"},
        FaultCase{R"({"cmd":"c","callback":1,"error":2,"__SHELL_INVOKE_KEY__":"k"})",
                  "missing field `payload`"},
        FaultCase{R"({"cmd":"c","callback":1,"error":2,"payload":0})",
                  "missing field `__SHELL_INVOKE_KEY__`"},
        FaultCase{R"({"cmd":7,"callback":1,"error":2,"payload":0,"__SHELL_INVOKE_KEY__":"k"})",
                  "invalid type for field `cmd`: expected a string"},
        FaultCase{R"({"cmd":"c","callback":1,"error":2,"payload":0,"__SHELL_INVOKE_KEY__":"k",)"
                  R"("options":{"headers":{"bad name":"v"}}})",
                  "invalid header `bad name` `v`"},
        FaultCase{R"({"cmd":"c","callback":1,"error":2,"payload":0,"__SHELL_INVOKE_KEY__":"k",)"
                  R"("options":{"headers":{"X-Name":"line\nbreak"}}})",
                  "invalid header `X-Name` `line\nbreak`"},
        FaultCase{R"({"cmd":"c","callback":1,"error":2,"payload":0,"__SHELL_INVOKE_KEY__":"k",)"
                  R"("options":{"headers":{"X-Name":1}}})",
                  "invalid type for field `headers`: expected string values"}));

// The message itself is well formed, so the empty frame URL alone causes the fault, and the
// console is told nothing.
TEST(PostMessageParser, DropsAMessageFromAnUnreadableFrame) {
    auto parsed = parse_post_message(
        R"({"cmd":"c","callback":1,"error":2,"payload":0,"__SHELL_INVOKE_KEY__":"k"})", "");
    ASSERT_FALSE(parsed.has_value());
    EXPECT_FALSE(parsed.error().console_text.has_value());
}

}  // namespace
}  // namespace kelto::host::bridge
