/*
 * Checks how an event target is read from JSON and which listeners hear which emissions. A table
 * of JSON texts drives one parameterised test, which expects either a target that survives the
 * trip back through event_target_to_json or an exact error text. The matching tests then hold
 * listener_hears against a hand-written table of emission and listener kinds, and ask the window
 * and web view variants about a single label. The tests share no state, so a new row affects only
 * the test that reads its table.
 */
#include "host/events/event_target.hpp"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

namespace kelto::host::events {
namespace {

// One JSON text with its expected outcome. A non-empty error means that parsed is not looked at,
// so the rows expecting a failure stop after the second value.
struct ParseCase {
    // A view, not a copy: the rows below are written with string literals, whose storage lasts for
    // the whole run. A temporary string here would leave the stored case dangling.
    std::string_view json;
    // Empty when the target parses.
    std::string_view error;
    EventTarget parsed{};
};

class ParseEventTargetTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseEventTargetTest, ParsesOrExplains) {
    const auto& c = GetParam();
    auto target = parse_event_target(boost::json::parse(c.json));
    if (c.error.empty()) {
        // Has to stop the case on failure, because the next line dereferences the result and needs
        // it to hold a target.
        ASSERT_TRUE(target) << target.error();
        EXPECT_EQ(*target, c.parsed);
        // The page keeps the listener's target in the same form.
        EXPECT_EQ(parse_event_target(event_target_to_json(*target)), target);
    } else {
        // Stops the case if a target was parsed after all, since the error may only be read when
        // there is one.
        ASSERT_FALSE(target);
        EXPECT_EQ(target.error(), c.error);
    }
}

// Kinds are matched with their case: "Window" parses, "window" is an unknown variant. A label
// given with App is dropped without an error, while Window needs one, and a missing label and a
// null label give different texts. The empty label of Webview is accepted. The errors are compared
// whole, so any change of wording has to be made here too.
INSTANTIATE_TEST_SUITE_P(
    Targets, ParseEventTargetTest,
    ::testing::Values(
        ParseCase{R"({"kind":"Any"})", "", EventTarget::any()},
        ParseCase{R"({"kind":"App","label":"ignored"})", "", EventTarget::app()},
        ParseCase{R"({"kind":"AnyLabel","label":"main"})", "", EventTarget::any_label("main")},
        ParseCase{R"({"kind":"Window","label":"main"})", "", EventTarget::window("main")},
        ParseCase{R"({"kind":"Webview","label":""})", "", EventTarget::webview("")},
        ParseCase{R"({"kind":"WebviewWindow","label":"w"})", "", EventTarget::webview_window("w")},
        ParseCase{R"({"label":"main"})",
                  "missing field `kind`, expected internally tagged enum EventTarget"},
        ParseCase{"{}", "missing field `kind`, expected internally tagged enum EventTarget"},
        ParseCase{R"({"kind":"window","label":"main"})",
                  "unknown variant `window` of internally tagged enum EventTarget, expected one "
                  "of `Any`, `AnyLabel`, `App`, `Window`, `Webview`, `WebviewWindow`"},
        ParseCase{R"({"kind":"Nope"})",
                  "unknown variant `Nope` of internally tagged enum EventTarget, expected one "
                  "of `Any`, `AnyLabel`, `App`, `Window`, `Webview`, `WebviewWindow`"},
        ParseCase{R"({"kind":3})",
                  "invalid type: integer `3`, expected the variant identifier of internally "
                  "tagged enum EventTarget"},
        ParseCase{R"({"kind":"Window"})", "missing field `label`"},
        ParseCase{R"({"kind":"Window","label":null})", "invalid type: null, expected a string"},
        ParseCase{R"("Any")",
                  "invalid type: string \"Any\", expected internally tagged enum EventTarget"},
        ParseCase{R"(["Any"])",
                  "invalid type: sequence, expected internally tagged enum "
                  "EventTarget"},
        ParseCase{"null", "invalid type: null, expected internally tagged enum EventTarget"}));

// Every pair of kinds, for listeners and emissions of the same label.
TEST(EventTargetMatching, FollowsTheTargetTable) {
    using K = TargetKind;
    // This order gives the table's columns their meaning. Index 3 is the window listener and index
    // 4 the webview one, which is why the webview row reads false and then true there. A kind
    // added here needs a further value in each row.
    const std::vector<K> kinds{K::any,    K::any_label, K::app,
                               K::window, K::webview,   K::webview_window};
    // Rows: emission kind; columns: listener kind, in the order of `kinds`.
    const std::map<K, std::vector<bool>> table{
        {K::any, {true, true, true, true, true, true}},
        {K::any_label, {true, true, false, true, true, true}},
        {K::app, {true, false, true, false, false, false}},
        {K::window, {true, true, false, true, false, false}},
        {K::webview, {true, true, false, false, true, false}},
        {K::webview_window, {true, true, false, false, false, true}},
    };
    // Drops the label for the two kinds that carry none, so make(K::app, "main") has an empty
    // label and the loops can treat the kinds alike.
    auto make = [](K kind, std::string label) {
        const bool labelled = kind != K::any && kind != K::app;
        return EventTarget{kind, labelled ? std::move(label) : ""};
    };
    // Six emission kinds against six listener kinds make 36 checks with equal labels. An emission
    // to the webview "main", for example, is heard by the webview listener but not by the
    // webview_window one.
    for (const auto& [emission_kind, row] : table) {
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            const auto emission = make(emission_kind, "main");
            EXPECT_EQ(listener_hears(make(kinds[i], "main"), emission), row[i])
                << "emission " << static_cast<int>(emission_kind) << ", listener " << i;
            // A labelled listener of another label hears only an emission to Any.
            if (kinds[i] != K::any && kinds[i] != K::app) {
                // Overrides the table for unequal labels: an any_label listener for "other" misses
                // an any_label emission to "main", though the table says true for that pair of
                // kinds.
                EXPECT_EQ(listener_hears(make(kinds[i], "other"), emission),
                          emission_kind == K::any);
            }
        }
    }
    // Labels are compared byte for byte.
    EXPECT_FALSE(listener_hears(EventTarget::window("Main"), EventTarget::window("main")));
    // An empty label is still a label: App never meets AnyLabel "".
    EXPECT_FALSE(listener_hears(EventTarget::app(), EventTarget::any_label("")));
}

TEST(EventTargetMatching, WindowAndWebviewEventsReachTheirOwnKinds) {
    // The first bool is the answer expected of listener_hears_window, the second that of
    // listener_hears_webview, both asked about "main". An any_label listener for "main" gets false
    // twice, although the table above lets it hear a window emission to that label, so these
    // functions cannot be replaced by listener_hears with a window or webview target.
    const std::vector<std::pair<EventTarget, std::pair<bool, bool>>> cases{
        {EventTarget::any(), {true, true}},
        {EventTarget::any_label("main"), {false, false}},
        {EventTarget::app(), {false, false}},
        {EventTarget::window("main"), {true, false}},
        {EventTarget::webview("main"), {false, true}},
        {EventTarget::webview_window("main"), {true, true}},
        {EventTarget::window("other"), {false, false}},
        {EventTarget::webview_window("other"), {false, false}},
    };
    for (const auto& [listener, expected] : cases) {
        EXPECT_EQ(listener_hears_window(listener, "main"), expected.first)
            << boost::json::serialize(event_target_to_json(listener));
        EXPECT_EQ(listener_hears_webview(listener, "main"), expected.second)
            << boost::json::serialize(event_target_to_json(listener));
    }
}

}  // namespace
}  // namespace kelto::host::events
