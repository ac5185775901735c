#include "host/events/event_name.hpp"

#include <gtest/gtest.h>

namespace kelto::host::events {
namespace {

struct NameCase {
    std::string_view name;
    bool valid;
};

class EventNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(EventNameTest, FollowsTheNameRule) {
    EXPECT_EQ(is_valid_event_name(GetParam().name), GetParam().valid);
}

using namespace std::string_view_literals;
INSTANTIATE_TEST_SUITE_P(
    Names, EventNameTest,
    ::testing::Values(
        NameCase{"", true}, NameCase{"a", true}, NameCase{"shell://resize", true},
        NameCase{"Item-7_x:y/z", true},
        // Korean letters, an accented Latin letter, Arabic-Indic digits, a Roman numeral
        // (a letter number) and a superscript two (another number).
        NameCase{"\xEC\x9D\xB4\xEB\xB2\xA4\xED\x8A\xB8", true},
        NameCase{"\xC3\xA9v\xC3\xA9nement", true}, NameCase{"\xD9\xA3\xD9\xA4", true},
        NameCase{"\xE2\x85\xAB", true}, NameCase{"x\xC2\xB2", true}, NameCase{"a b", false},
        NameCase{"a.b", false}, NameCase{"a'b", false}, NameCase{"a\\b", false},
        NameCase{"a\nb", false}, NameCase{"\"", false}, NameCase{"a\0b"sv, false},
        // Line separator, an emoji, a combining-free symbol and text that is not UTF-8.
        NameCase{"a\xE2\x80\xA8", false}, NameCase{"\xF0\x9F\x98\x80", false},
        NameCase{"\xE2\x82\xAC", false}, NameCase{"\xFF", false}, NameCase{"\xC3", false},
        NameCase{"\xED\xA0\x80", false}));

TEST(EventName, HostEmissionErrorNamesTheEvent) {
    EXPECT_EQ(invalid_emitted_event_name("a.b"),
              "only alphanumeric, '-', '/', ':', '_' permitted for event names: a.b");
}

}  // namespace
}  // namespace kelto::host::events
