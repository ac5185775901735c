/*
 * Checks the scanner that walks the members of a JSON object one at a time. next() gives a member,
 * an empty optional at the end of the object, or a fault, and callers repeat it until one of the
 * last two. Arrays and objects are passed over by their brackets and strings alone, so their
 * grammar is left to a later parse.
 */
#include "host/bridge/json_scanner.hpp"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>

namespace kelto::host::bridge {
namespace {

std::vector<JsonMember> members_of(std::string_view text) {
    JsonObjectScanner scanner(text);
    std::vector<JsonMember> members;
    while (true) {
        auto member = scanner.next();
        EXPECT_TRUE(member.has_value()) << text;
        // Stops on a fault as well as at the end. EXPECT_TRUE above does not leave the function,
        // so without the first test a fault would be dereferenced.
        if (!member || !*member) {
            return members;
        }
        members.push_back(std::move(**member));
    }
}

TEST(JsonObjectScanner, ReadsNamesKindsTextsAndSmallValues) {
    const auto members = members_of(
        " {\"cmd\" : \"e\\u0063ho\\n\", \"n\":4294967296,\"neg\":-3, \"f\":1.5e2,"
        "\"p\":{\"a\":[1,{\"b\":\"}\"}]} ,\"l\":[ ],\"t\":true,\"z\":null,\"\\u0061\":\"\"} ");
    ASSERT_EQ(members.size(), 9U);
    EXPECT_EQ(members[0].name, "cmd");
    EXPECT_EQ(members[0].kind, JsonKind::string);
    EXPECT_EQ(members[0].string, "echo\n");
    EXPECT_EQ(members[0].text, "\"e\\u0063ho\\n\"");
    // 4294967296 is one more than 32 bits can hold; the scanner reports it whole and leaves any
    // narrower range to its caller.
    EXPECT_EQ(members[1].unsigned_value, 4294967296U);
    EXPECT_EQ(members[2].signed_value, -3);
    EXPECT_FALSE(members[2].unsigned_value.has_value());
    EXPECT_EQ(members[3].kind, JsonKind::number);
    // 1.5e2 equals 150, but a number written with a fraction or exponent gets no integer value.
    EXPECT_FALSE(members[3].unsigned_value.has_value());
    EXPECT_FALSE(members[3].signed_value.has_value());
    EXPECT_EQ(members[4].kind, JsonKind::object);
    // Strings inside a larger value are not collected.
    EXPECT_TRUE(members[4].string.empty());
    // The brace inside the string "}" must not close the object early.
    EXPECT_EQ(members[4].text, "{\"a\":[1,{\"b\":\"}\"}]}");
    EXPECT_EQ(members[5].kind, JsonKind::array);
    EXPECT_EQ(members[5].text, "[ ]");
    EXPECT_EQ(members[6].kind, JsonKind::boolean);
    EXPECT_EQ(members[7].kind, JsonKind::null);
    EXPECT_EQ(members[8].name, "a");
    EXPECT_EQ(members[8].kind, JsonKind::string);
    EXPECT_TRUE(members_of("{}").empty());
}

TEST(JsonObjectScanner, ArraysAndObjectsAreCheckedWhenMadeIntoValues) {
    // Passed over by their brackets and strings alone; the parser refuses them later.
    const auto members = members_of(R"({"a":[1 2 ,],"b":{"x" "y"},"c":["]",{"}":"\""}]})");
    ASSERT_EQ(members.size(), 3U);
    EXPECT_EQ(members[0].text, "[1 2 ,]");
    EXPECT_EQ(members[1].text, R"({"x" "y"})");
    EXPECT_EQ(members[2].text, R"(["]",{"}":"\""}])");
}

TEST(JsonObjectScanner, FaultsAreWordedAsTheParserWordsThem) {
    for (const std::string_view text :
         {"", "{", "{\"a\"", "{\"a\":", "{\"a\":1", "{\"a\":1,}", "{\"a\" 1}", "{1:2}",
          "{\"a\":[1}", "{\"a\":{\"b\":\"]}", "{\"a\":1}x", "{\"a\":1}}", "{\"a\":tru}",
          "{\"a\":\"\\x\"}", "{\"a\":1,\"b\":}"}) {
        SCOPED_TRACE(text);
        // The expected wording comes from Boost.JSON itself, so the two are compared without a
        // copy of its messages here.
        boost::system::error_code expected;
        boost::json::parse(text, expected);
        ASSERT_TRUE(expected);
        JsonObjectScanner scanner(text);
        std::expected<std::optional<JsonMember>, JsonScanFault> member;
        // A fault can follow good members: {"a":1}x yields a before it fails. The condition comes
        // last because member starts out as a success without a member, which would end the loop
        // at once.
        do {
            member = scanner.next();
        } while (member && *member);
        ASSERT_FALSE(member.has_value());
        ASSERT_TRUE(member.error().syntax.has_value());
        EXPECT_EQ(member.error().syntax->message(), expected.message());
    }
    // These are valid JSON but not objects, so the fault carries no syntax error.
    for (const std::string_view text : {"[1]", " \"x\" ", "7", "null"}) {
        SCOPED_TRACE(text);
        JsonObjectScanner scanner(text);
        auto member = scanner.next();
        ASSERT_FALSE(member.has_value());
        EXPECT_FALSE(member.error().syntax.has_value());
    }
}

}  // namespace
}  // namespace kelto::host::bridge
