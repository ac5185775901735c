/*
 * Pins the exact script text the bridge runs in a page. A JSON result first becomes an expression,
 * either the text as it stands or a JSON.parse call, and that expression then becomes the argument
 * of the callback whose id the outcome selects. The expression rules are tested on their own
 * first, so the later outcome tests can use them to build what they expect.
 */
#include "host/bridge/callback_script.hpp"

#include <gtest/gtest.h>

namespace kelto::host::bridge {
namespace {

// A JSON array of exactly `size` bytes: ["xxx...x"].
std::string array_of_size(std::size_t size) {
    // The brackets and quotes take four bytes, so a size of 10 holds six x's. A size below 4 would
    // wrap round in the unsigned subtraction.
    return "[\"" + std::string(size - 4, 'x') + "\"]";
}

TEST(CallbackScript, InlinesUpToTheLimitAndWrapsObjectsAndArraysAbove) {
    EXPECT_EQ(json_expression(array_of_size(kInlineJsonLimit)), array_of_size(kInlineJsonLimit));
    const auto above = array_of_size(kInlineJsonLimit + 1);
    EXPECT_EQ(json_expression(above), "JSON.parse('" + above + "')");
    // At twelve bytes over the limit, this shows that length alone does not cause wrapping.
    const std::string long_string = "\"" + std::string(kInlineJsonLimit + 10, 'y') + "\"";
    EXPECT_EQ(json_expression(long_string), long_string);
}

TEST(CallbackScript, EscapesBackslashesAndQuotesInsideTheParseArgument) {
    // The padding pushes the text over the limit; a shorter one would be inlined and no escaping
    // would be seen.
    const std::string padding(kInlineJsonLimit, 'z');
    const std::string json = R"({"a":"it's \"q\" \\ )" + padding + "\"}";
    const std::string expected = R"(JSON.parse('{"a":"it\'s \\"q\\" \\\\ )" + padding + "\"}')";
    EXPECT_TRUE(json_expression(json) == expected);
}

TEST(CallbackScript, OutcomesRunTheirCallbackWithOneJsonArgument) {
    EXPECT_EQ(outcome_script(outcome::Json{R"({"v":1})"}, 7, 9),
              R"(window.__SHELL_INTERNALS__.runCallbackPair([7,{"v":1}]))");
    EXPECT_EQ(outcome_script(outcome::Bytes{{0, 1, 255}}, 7, 9),
              "window.__SHELL_INTERNALS__.runCallbackPair([7,[0,1,255]])");
    EXPECT_EQ(outcome_script(outcome::Bytes{{}}, 7, 9),
              "window.__SHELL_INTERNALS__.runCallbackPair([7,[]])");
    // A failure runs the second id. The largest 32-bit value must come out unsigned, not as -1.
    EXPECT_EQ(
        outcome_script(outcome::Failure{"plugin tray not found"}, 7, 4294967295U),
        R"(window.__SHELL_INTERNALS__.runCallbackPair([4294967295,"plugin tray not found"]))");
}

TEST(CallbackScript, LargeJsonResultsAreWrappedAsTheExpressionSays) {
    const std::string padding(kInlineJsonLimit, 'z');
    for (const std::string& json :
         {R"({"a":"it's \\ )" + padding + "\"}", "[\"" + padding + "'\"]"}) {
        // Compares the one-step path with the two-step one, so it proves that they agree; the
        // escaping itself is pinned above.
        EXPECT_TRUE(outcome_script(outcome::Json{json}, 7, 9) ==
                    run_callback_script(7, json_expression(json)));
    }
    // A long string is no object or array: it stays inline.
    const std::string long_string = "\"" + padding + "\"";
    EXPECT_TRUE(outcome_script(outcome::Json{long_string}, 7, 9) ==
                "window.__SHELL_INTERNALS__.runCallbackPair([7," + long_string + "])");
}

TEST(CallbackScript, LargeByteResultsAreWrappedToo) {
    // Each 200 takes three digits and a comma, about 24,000 characters in all, so only the start
    // is compared.
    const auto script = outcome_script(outcome::Bytes{std::vector<std::uint8_t>(6000, 200)}, 1, 2);
    EXPECT_TRUE(script.starts_with("window.__SHELL_INTERNALS__.runCallback(1, JSON.parse('[200,"));
}

TEST(CallbackScript, ConsoleErrorQuotesItsText) {
    EXPECT_EQ(console_error_script("bad \"input\"\n"), R"(console.error("bad \"input\"\n"))");
}

}  // namespace
}  // namespace kelto::host::bridge
