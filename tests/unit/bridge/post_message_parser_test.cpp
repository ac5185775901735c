/*
 * Checks how JSON text posted by a page becomes a call, or a fault that may carry text for the
 * console. Some tests use parse_post_message, which takes the text and the frame's address in one
 * step. Others call read_post_message_head and then read_post_message_rest on that head, so that
 * one message can be read with all its headers and again with a chosen few, and the two results
 * compared. Results are expected values whose error holds an optional console text; a fault
 * without text is a message dropped silently.
 */
#include "host/bridge/post_message_parser.hpp"

#include <gtest/gtest.h>

#include <array>

#include <boost/json/parse.hpp>

#include "runtime/ascii.hpp"

namespace kelto::host::bridge {
namespace {

// A test compares the parsed origin with this address letter for letter, so it must be written in
// a form that URL parsing gives back unchanged.
constexpr std::string_view kFrame = "https://apps.kelto.example/app";

TEST(PostMessageParser, ReadsAMessageAsThePageWritesIt) {
    // The callback is 4294967295, the largest u32, and must come through whole. The member
    // `unknown` stands for whatever else a page may add: it must not cause a fault.
    auto parsed = parse_post_message(
        R"({"cmd":"echo","callback":4294967295,"error":0,"options":{"headers":{"X-A":"1"},)"
        R"("customProtocolIpcBlocked":true},"payload":{"v":[1,"x"]},"__SHELL_INVOKE_KEY__":"key",)"
        R"("unknown":1})",
        kFrame);
    ASSERT_TRUE(parsed.has_value()) << parsed.error().console_text.value_or("dropped");
    EXPECT_EQ(parsed->command, "echo");
    EXPECT_EQ(parsed->callback, 4294967295U);
    EXPECT_EQ(parsed->error, 0U);
    EXPECT_EQ(parsed->invoke_key, "key");
    EXPECT_EQ(parsed->origin.str(), kFrame);
    EXPECT_EQ(parsed->headers, (runtime::HttpHeaders{{"X-A", "1"}}));
    EXPECT_EQ(std::get<boost::json::value>(parsed->body), boost::json::parse(R"({"v":[1,"x"]})"));
}

TEST(PostMessageParser, OptionsAndNullPayloadAreOptionalInTheirOwnWays) {
    // Options are left out altogether, while payload is present as null. Leaving payload out is a
    // fault (`missing field` in the cases below), so the parser has to tell a null member from an
    // absent one.
    auto parsed = parse_post_message(
        R"({"cmd":"c","callback":1,"error":2,"payload":null,"__SHELL_INVOKE_KEY__":"k"})", kFrame);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_TRUE(parsed->headers.empty());
    EXPECT_TRUE(std::get<boost::json::value>(parsed->body).is_null());
}

// The expected text is compared whole, so any change to the parser's wording shows up here.
struct FaultCase {
    std::string text;
    std::string expected;
};

class PostMessageFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(PostMessageFaultTest, TellsTheConsole) {
    auto parsed = parse_post_message(GetParam().text, kFrame);
    ASSERT_FALSE(parsed.has_value());
    // Checked before the dereference below, because a silently dropped message is also an error
    // but has no text.
    ASSERT_TRUE(parsed.error().console_text.has_value());
    EXPECT_EQ(*parsed.error().console_text, GetParam().expected);
}

// After the first two, each case spoils one thing in a good message, so its text has a single
// cause. For a u32, -1 lies below the range, 4294967296 is one past the top and 1.5 is no integer;
// all three give the same wording. In the `line\nbreak` case the message is a raw literal holding
// a JSON escape, while the expected text is an ordinary literal holding a real line break: the
// console gets the decoded value.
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

std::string message_with_options(std::string_view options) {
    // The options go in as raw text, unchecked, so a caller can place broken JSON such as
    // {"x":[01]} inside an otherwise good message.
    return R"({"cmd":"c","callback":1,"error":2,"payload":0,"__SHELL_INVOKE_KEY__":"k","options":)" +
           std::string(options) + "}";
}

// A command that reads only some headers gets its options read member by member: the same faults
// in the same order as when they are made into a value, and of the headers only those it reads.
TEST(PostMessageParser, OptionsReadForSomeHeadersFaultAsAValueWouldAndKeepOnlyThose) {
    constexpr std::array<std::string_view, 1> kept{"Shell-Channel-Id"};
    // Good options are mixed with faulty ones: one name in two spellings, repeated members, nulls,
    // wrong types, an unescaped line break inside a string, a number with a leading zero and a
    // lone surrogate.
    for (const std::string options :
         {R"({"headers":{"X-A":"1","shell-channel-ID":"5","Shell-Channel-Id":"6"}})",
          R"({"headers":{"Shell-Channel-Id":"5","Shell-Channel-Id":"6"}})",
          R"({"headers":{"X-A":"1"},"customProtocolIpcBlocked":true})", R"({"headers":null})",
          "null", "{}", R"({"headers":{"bad name":"v","Shell-Channel-Id":"5"}})",
          R"({"headers":{"X":"line
break"}})",
          R"({"headers":{"X":1}})", R"({"headers":[1]})", "7", "[1]",
          R"({"headers":{"bad name":"v"},)"
          R"("customProtocolIpcBlocked":1})",
          R"({"customProtocolIpcBlocked":1,"customProtocolIpcBlocked":false})",
          R"({"headers":{"X":"1"},"headers":{"bad name":"v"}})", R"({"x":[01]})",
          R"({"headers":{"X":"\ud800"}})"}) {
        SCOPED_TRACE(options);
        // The head reads into the message, which must outlive it.
        const std::string message = message_with_options(options);
        auto head = read_post_message_head(message, kFrame);
        // This must hold even where the options are broken JSON: such a fault may surface only
        // when the rest is read.
        ASSERT_TRUE(head.has_value());
        const auto whole = read_post_message_rest(*head, JsonBodyForm::value);
        const auto some = read_post_message_rest(*head, JsonBodyForm::value, kept);
        ASSERT_EQ(some.has_value(), whole.has_value());
        if (!whole) {
            // Keeping few headers must not hide a fault in the others. With `bad name` beside a
            // good Shell-Channel-Id, both reads fail, and with the same text.
            EXPECT_EQ(some.error().console_text, whole.error().console_text);
            continue;
        }
        // The full read serves as the model: its headers are filtered in order by lower-cased
        // name, so both `shell-channel-ID` and `Shell-Channel-Id` pass and X-A falls away.
        runtime::HttpHeaders expected;
        for (const auto& header : whole->headers) {
            if (runtime::to_lower_ascii(header.first) == "shell-channel-id") {
                expected.push_back(header);
            }
        }
        EXPECT_EQ(some->headers, expected);
    }
}

// Read member by member, a header written twice is checked each time: a page's own options,
// made by JSON.stringify, never hold one twice.
TEST(PostMessageParser, AHeaderWrittenTwiceIsCheckedEachTimeWhenOnlySomeAreKept) {
    const std::string message = message_with_options(R"({"headers":{"X":1,"X":"v"}})");
    auto head = read_post_message_head(message, kFrame);
    ASSERT_TRUE(head.has_value());
    // Made into a value, the object keeps the last X, which is the string "v", so the number 1
    // before it goes unnoticed.
    EXPECT_TRUE(read_post_message_rest(*head, JsonBodyForm::value).has_value());
    // An empty span is not the same as leaving the argument out: it keeps no header, yet still has
    // each one checked as it is read.
    const auto some =
        read_post_message_rest(*head, JsonBodyForm::value, std::span<const std::string_view>{});
    ASSERT_FALSE(some.has_value());
    EXPECT_EQ(some.error().console_text,
              "invalid type for field `headers`: expected string values");
}

TEST(PostMessageParser, DropsAMessageFromAnUnreadableFrame) {
    // The message itself is complete, so the empty frame address is the sole reason for the drop.
    auto parsed = parse_post_message(
        R"({"cmd":"c","callback":1,"error":2,"payload":0,"__SHELL_INVOKE_KEY__":"k"})", "");
    ASSERT_FALSE(parsed.has_value());
    EXPECT_FALSE(parsed.error().console_text.has_value());
}

}  // namespace
}  // namespace kelto::host::bridge
