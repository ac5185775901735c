/*
 * Checks how parse_channel_argument turns a JSON value into a 32-bit callback id, or into one of
 * three kinds of error. Each row is parsed as JSON first and then handed over, so the strings in
 * the table carry their JSON quotes. The errors follow the order of the checks: the value must be
 * a string, it must start with the exact prefix, and the rest must be a number.
 */
#include "host/channels/channel_argument.hpp"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>

namespace kelto::host::channels {
namespace {

struct ArgumentCase {
    std::string_view json;
    std::string_view error;  // empty when it parses
    // Compared only when error is empty; the refusal rows leave it at 0.
    std::uint32_t id = 0;
};

class ChannelArgumentTest : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(ChannelArgumentTest, ReadsTheCallbackIdOrRefuses) {
    const auto& c = GetParam();
    auto id = parse_channel_argument(boost::json::parse(c.json));
    // The ASSERT in each branch guards the line after it, since reading the value or the error of
    // the wrong state is undefined.
    if (c.error.empty()) {
        ASSERT_TRUE(id) << id.error();
        EXPECT_EQ(*id, c.id);
    } else {
        ASSERT_FALSE(id);
        EXPECT_EQ(id.error(), c.error);
    }
}

// The colon belongs to the prefix: without it the string itself is invalid, while with it and
// nothing behind it only the id is. 4294967295 is the largest id, and one more is refused instead
// of wrapping to 0.
INSTANTIATE_TEST_SUITE_P(
    Arguments, ChannelArgumentTest,
    ::testing::Values(ArgumentCase{R"("__CHANNEL__:5")", "", 5},
                      ArgumentCase{R"("__CHANNEL__:+5")", "", 5},
                      ArgumentCase{R"("__CHANNEL__:0")", "", 0},
                      ArgumentCase{R"("__CHANNEL__:4294967295")", "", 4294967295u},
                      ArgumentCase{R"("__CHANNEL__:")", "invalid channel ID"},
                      ArgumentCase{R"("__CHANNEL__:-5")", "invalid channel ID"},
                      ArgumentCase{R"("__CHANNEL__:+")", "invalid channel ID"},
                      ArgumentCase{R"("__CHANNEL__:4294967296")", "invalid channel ID"},
                      ArgumentCase{R"("__CHANNEL__:5 ")", "invalid channel ID"},
                      ArgumentCase{R"("__CHANNEL__:0x5")", "invalid channel ID"},
                      ArgumentCase{R"("__CHANNEL__")", "invalid channel string"},
                      ArgumentCase{R"("__CHANNEL_:55")", "invalid channel string"},
                      ArgumentCase{R"("__channel__:5")", "invalid channel string"},
                      ArgumentCase{R"("")", "invalid channel string"},
                      ArgumentCase{
                          "5",
                          "invalid channel value `5`, expected a string in the `__CHANNEL__:ID` "
                          "format"},
                      ArgumentCase{"null",
                                   "invalid channel value `null`, expected a string in the "
                                   "`__CHANNEL__:ID` format"},
                      ArgumentCase{R"({"id":1})",
                                   "invalid channel value `{\"id\":1}`, expected a string in "
                                   "the `__CHANNEL__:ID` format"}));

}  // namespace
}  // namespace kelto::host::channels
