/*
 * Holds several ways of taking a JSON body to one verdict. Parsing into a value is the reference,
 * and the paths that keep the text, take it over or only check it must accept the same bodies and
 * report equal errors. JsonTextCheck reaches its verdict through any number of writes and then one
 * finish. The last tests settle what a passing body leaves for the command, and how a route's
 * target and payload use select the form.
 */
#include "host/bridge/json_body.hpp"

#include <gtest/gtest.h>

#include <boost/json/serialize.hpp>

namespace kelto::host::bridge {
namespace {

std::string nested_arrays(int depth) {
    // A depth of 3 gives [[[]]]. The depth must not be negative, since the cast would turn it into
    // a huge count.
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

// Text that passes the check must also make a value (a command may read it), and a fault must
// read the same whichever form the command takes.
TEST(JsonBodyTest, CheckedTextIsAcceptedAndRefusedExactlyAsAValueWouldBe) {
    // No expected result stands beside a text, because the value form decides it; a new case needs
    // only its text. Depths 32 and 33 lie on either side of the parser's default nesting limit,
    // and the hundred-digit items put a fault far from the start.
    for (const std::string& text :
         std::vector<std::string>{R"( {"a" : [1.50, true, null, "\u00e9"]} )",
                                  "7",
                                  R"("s")",
                                  "",
                                  "[1,",
                                  "[1] x",
                                  "{'a':1}",
                                  "[01]",
                                  "\"\x01\"",
                                  "[1e999999]",
                                  nested_arrays(32),
                                  nested_arrays(33),
                                  R"("\ud800")",
                                  R"("\udc00")",
                                  "\"\xed\xa0\x80\"",
                                  "\"\xf4\x90\x80\x80\"",
                                  "[1e1234567890]",
                                  "[" + std::string(100, '1') + ",01]",
                                  "[" + std::string(100, '1') + ",,1]",
                                  "[" + std::string(100, '1') + ",1,]",
                                  "[" + std::string(100, '7') + "]"}) {
        SCOPED_TRACE(text);
        const auto as_value = decode_json_body(text, JsonBodyForm::value);
        const auto as_text = decode_json_body(text, JsonBodyForm::checked_text);
        const auto handed_over = decode_owned_json_body(text, JsonBodyForm::checked_text);
        // A mismatch must end the test here, since the errors below can be compared only when both
        // forms refused the text.
        ASSERT_EQ(as_value.has_value(), handed_over.has_value());
        if (!as_value) {
            EXPECT_EQ(as_value.error(), handed_over.error());
        }
        ASSERT_EQ(as_value.has_value(), as_text.has_value());
        if (!as_value) {
            EXPECT_EQ(as_value.error(), as_text.error());
        }
    }
}

// The same verdicts for a text that arrives in pieces, wherever the pieces are cut (in a number,
// a string's escape or a multi-byte character, the white space after the value) or when every
// byte comes alone; a command that reads no payload gets nothing of a text that passes.
TEST(JsonBodyTest, APayloadOnlyCheckedIsJudgedAsAValueWouldBeInWholeOrInPieces) {
    for (const std::string& text : std::vector<std::string>{
             R"( {"a" : [1.50, true, null, "\u00e9\n"]} )", "[\"\xc3\xa9\"]", "7", "-0.5e3 ",
             R"("s")", "", " ", "[1,", "[1] x", "[1]  ]", "{'a':1}", "[01]", "\"\x01\"", "\"\xc3\"",
             "[1e999999]", "tru", "nulls", nested_arrays(32), nested_arrays(33)}) {
        SCOPED_TRACE(text);
        const auto as_value = decode_json_body(text, JsonBodyForm::value);
        const auto checked = decode_json_body(text, JsonBodyForm::checked_only);
        ASSERT_EQ(as_value.has_value(), checked.has_value());
        if (as_value) {
            // Even for a body of 7 the result is a null value, not 7. std::get also requires the
            // value alternative, so a JsonText here would throw.
            EXPECT_TRUE(std::get<boost::json::value>(*checked).is_null());
        } else {
            EXPECT_EQ(as_value.error(), checked.error());
        }
        const auto verdict = [&](std::vector<std::string_view> pieces) {
            // Each way of cutting gets a fresh check, because the state carries over from one
            // write to the next.
            JsonTextCheck check;
            for (const auto piece : pieces) {
                check.write(piece);
            }
            // Only the end can settle some texts: "[1," is a good beginning and becomes a fault
            // when nothing follows.
            return check.finish();
        };
        // The empty text yields no pieces here, so finish is then called without a single write.
        std::vector<std::string_view> bytes;
        for (std::size_t at = 0; at < text.size(); ++at) {
            bytes.push_back(std::string_view(text).substr(at, 1));
        }
        std::vector<std::vector<std::string_view>> cuts{bytes};
        // The cut runs up to and including the size, so the first and last rounds pass an empty
        // piece: "7" is split into "" and "7", then into "7" and "". Empty writes must not change
        // the verdict.
        for (std::size_t cut = 0; cut <= text.size(); ++cut) {
            cuts.push_back(
                {std::string_view(text).substr(0, cut), std::string_view(text).substr(cut)});
        }
        for (const auto& pieces : cuts) {
            const auto in_pieces = verdict(pieces);
            // The printed count tells a cut in two from the byte-by-byte run, except for a text of
            // two bytes.
            ASSERT_EQ(in_pieces.has_value(), as_value.has_value()) << pieces.size();
            if (!as_value) {
                EXPECT_EQ(in_pieces.error(), as_value.error()) << pieces.size();
            }
        }
    }
}

TEST(JsonBodyTest, CheckedTextKeepsThePagesOwnWritingWithoutTheSpaceAround) {
    // Both entry points must trim alike. The zero in 1.50 and the space before the colon show that
    // the text is kept, as writing out a parsed value would lose both.
    for (const auto& body :
         {decode_json_body("\n [1.50, {\"a\" : 2}] \t", JsonBodyForm::checked_text),
          decode_owned_json_body("\n [1.50, {\"a\" : 2}] \t", JsonBodyForm::checked_text)}) {
        ASSERT_TRUE(body.has_value());
        // Asserted before std::get, so that another alternative fails the test and does not throw.
        ASSERT_TRUE(std::holds_alternative<JsonText>(*body));
        EXPECT_EQ(std::get<JsonText>(*body).text, R"([1.50, {"a" : 2}])");
    }
}

TEST(JsonBodyTest, FamiliesGetAValueOrNothingAndTheApplicationTheText) {
    // Without a second argument the target alone decides: text for the application, a value for a
    // family.
    EXPECT_EQ(json_body_form_for(
                  acl::Route{.target = acl::ApplicationTarget{.command = "echo"}, .grants = {}}),
              JsonBodyForm::checked_text);
    EXPECT_EQ(
        json_body_form_for(acl::Route{
            .target = acl::FamilyTarget{.family = "window", .command = "title"}, .grants = {}}),
        JsonBodyForm::value);
    // Declaring that no payload is read moves a family command from a value to a mere check, so a
    // malformed body is still refused.
    EXPECT_EQ(json_body_form_for(
                  acl::Route{.target = acl::FamilyTarget{.family = "app", .command = "version"},
                             .grants = {}},
                  PayloadUse::none),
              JsonBodyForm::checked_only);
    // The application's own commands read what they need of the text, whatever they declare.
    EXPECT_EQ(json_body_form_for(
                  acl::Route{.target = acl::ApplicationTarget{.command = "echo"}, .grants = {}},
                  PayloadUse::none),
              JsonBodyForm::checked_text);
}

}  // namespace
}  // namespace kelto::host::bridge
