/*
 * Checks that decode_json_body gives the same verdict in both of its forms, a parsed value and
 * checked text, and that json_body_form_for picks the form from the route's target. The two belong
 * together: a command must not see different faults because of the form chosen for it.
 */
#include "host/bridge/json_body.hpp"

#include <gtest/gtest.h>

#include <boost/json/serialize.hpp>

namespace kelto::host::bridge {
namespace {

std::string nested_arrays(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

// Text that passes the check must also make a value (a command may read it), and a fault must
// read the same whichever form the command takes.
TEST(JsonBodyTest, CheckedTextIsAcceptedAndRefusedExactlyAsAValueWouldBe) {
    // The nested arrays of 32 and 33 levels lie on either side of Boost.JSON's default depth
    // limit. The test asks only that both forms agree, not which texts are valid.
    for (const std::string& text : std::vector<std::string>{
             R"( {"a" : [1.50, true, null, "\u00e9"]} )", "7", R"("s")", "", "[1,", "[1] x",
             "{'a':1}", "[01]", "\"\x01\"", "[1e999999]", nested_arrays(32), nested_arrays(33)}) {
        SCOPED_TRACE(text);
        const auto as_value = decode_json_body(text, JsonBodyForm::value);
        const auto as_text = decode_json_body(text, JsonBodyForm::checked_text);
        ASSERT_EQ(as_value.has_value(), as_text.has_value());
        if (!as_value) {
            EXPECT_EQ(as_value.error(), as_text.error());
        }
    }
}

TEST(JsonBodyTest, CheckedTextKeepsThePagesOwnWritingWithoutTheSpaceAround) {
    // Outer whitespace goes, while the inner spacing and 1.50 stay as written.
    const auto body = decode_json_body("\n [1.50, {\"a\" : 2}] \t", JsonBodyForm::checked_text);
    ASSERT_TRUE(body.has_value());
    ASSERT_TRUE(std::holds_alternative<JsonText>(*body));
    EXPECT_EQ(std::get<JsonText>(*body).text, R"([1.50, {"a" : 2}])");
}

TEST(JsonBodyTest, FamiliesGetAValueAndTheApplicationTheText) {
    EXPECT_EQ(json_body_form_for(
                  acl::Route{.target = acl::ApplicationTarget{.command = "echo"}, .grants = {}}),
              JsonBodyForm::checked_text);
    EXPECT_EQ(
        json_body_form_for(acl::Route{
            .target = acl::FamilyTarget{.family = "window", .command = "title"}, .grants = {}}),
        JsonBodyForm::value);
}

}  // namespace
}  // namespace kelto::host::bridge
