#include "host/events/event_hub.hpp"

#include <gtest/gtest.h>

#include <regex>

#include "host/events/event_scripts.hpp"
#include "tests/support/recording_script_targets.hpp"

namespace kelto::host::events {
namespace {

// The listener ids a delivery script hands to the page, as written: "1,2" or "".
std::string delivered_ids(const std::string& script) {
    // The pattern is tied to the end of the script, so an "ids" array inside the payload cannot be
    // taken for the real one. Without a match the check fails and "?" comes back, which no
    // expected id list equals.
    std::smatch match;
    EXPECT_TRUE(std::regex_search(script, match, std::regex(R"(,"ids":\[([0-9,]*)\]\}\)$)")))
        << script;
    return match.size() > 1 ? match[1].str() : "?";
}

class EventHubTest : public ::testing::Test {
  protected:
    EventHubTest() { targets.labels = {"main", "side"}; }

    std::uint32_t listen(std::string_view webview, std::string_view event,
                         const EventTarget& target) {
        // The 1000 is the last argument the first test passes to listen_script() when it rebuilds
        // the script. A failed listen yields 0, which is also the first real id, so only the check
        // below tells the two apart.
        auto id = hub.listen(webview, event, target, 1000);
        EXPECT_TRUE(id);
        return id.value_or(0);
    }
    // What each web view got from the last emission: label -> ids.
    std::map<std::string, std::string> emitted(const std::function<void()>& emit) {
        // Registering evaluates scripts too, so those recorded so far are dropped before the
        // emission.
        targets.scripts.clear();
        emit();
        std::map<std::string, std::string> got;
        for (const auto& [label, script] : targets.scripts) {
            // The map keeps one entry per label: if a web view got several scripts, the last one
            // stands.
            got[label] = delivered_ids(script);
        }
        return got;
    }

    // Declared before the hub, which is built on it: members are made in this order and destroyed
    // in reverse.
    test::RecordingScriptTargets targets;
    EventHub hub{targets};
};

TEST_F(EventHubTest, ListenTakesIdsFromOneCounterAndRegistersOnlyWhatWasHandedOver) {
    EXPECT_EQ(listen("main", "a", EventTarget::any()), 0u);
    EXPECT_EQ(listen("side", "b", EventTarget::any()), 1u);
    EXPECT_EQ(targets.scripts_for("main").size(), 1u);
    EXPECT_EQ(targets.scripts[0].second, listen_script("a", EventTarget::any(), 0, 1000));

    targets.refusing.insert("side");
    // Ids 0 and 1 are taken, so this attempt uses up 2 and the next successful listen gets 3.
    auto refused = hub.listen("side", "a", EventTarget::any(), 5);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "failed to evaluate script in webview `side`");
    // The refused listen used up its id; nothing of it was recorded.
    EXPECT_EQ(listen("main", "a", EventTarget::any()), 3u);
    // With "side" accepting scripts again, an entry left over from the refused listen would show
    // up as a delivery in the map below.
    targets.refusing.clear();
    EXPECT_EQ(emitted([&] { ASSERT_TRUE(hub.emit("a", "null")); }),
              (std::map<std::string, std::string>{{"main", "0,3"}}));
}

TEST_F(EventHubTest, EmissionsReachEveryWebviewWithAnEntryEvenWhenNoListenerMatches) {
    const auto any = listen("main", "e", EventTarget::any());
    const auto window = listen("main", "e", EventTarget::window("main"));
    const auto app = listen("side", "e", EventTarget::app());
    const auto webview = listen("side", "e", EventTarget::webview("main"));
    // A listener of another event in the same web view: its id must not turn up in any list below.
    listen("side", "other", EventTarget::any());
    // Joins the ids in the order given, so a list has to name them in order of registration to
    // match the script.
    auto ids = [](std::initializer_list<std::uint32_t> list) {
        std::string text;
        for (auto id : list) {
            text += (text.empty() ? "" : ",") + std::to_string(id);
        }
        return text;
    };

    EXPECT_EQ(emitted([&] { ASSERT_TRUE(hub.emit("e", "{}")); }),
              (std::map<std::string, std::string>{{"main", ids({any, window})},
                                                  {"side", ids({app, webview})}}));
    EXPECT_EQ(emitted([&] { ASSERT_TRUE(hub.emit_to(EventTarget::any(), "e", "1")); }),
              (std::map<std::string, std::string>{{"main", ids({any, window})},
                                                  {"side", ids({app, webview})}}));
    // An emission to the app passes over listeners bound to a window or web view; those registered
    // for any target still match.
    EXPECT_EQ(emitted([&] { ASSERT_TRUE(hub.emit_to(EventTarget::app(), "e", "1")); }),
              (std::map<std::string, std::string>{{"main", ids({any})}, {"side", ids({app})}}));
    // The label is compared with the listener's target, not with the web view it was registered
    // from: the listener in "side" aimed at web view "main" matches.
    EXPECT_EQ(emitted([&] { ASSERT_TRUE(hub.emit_to(EventTarget::any_label("main"), "e", "1")); }),
              (std::map<std::string, std::string>{{"main", ids({any, window})},
                                                  {"side", ids({webview})}}));
    EXPECT_EQ(emitted([&] { ASSERT_TRUE(hub.emit_to(EventTarget::webview("main"), "e", "1")); }),
              (std::map<std::string, std::string>{{"main", ids({any})}, {"side", ids({webview})}}));
    // "side" has listeners for "e" but none that matches, so it still gets a script, with an empty
    // id list. The page side therefore has to cope with "ids":[].
    EXPECT_EQ(emitted([&] { ASSERT_TRUE(hub.emit_to_window("main", "e", "1")); }),
              (std::map<std::string, std::string>{{"main", ids({any, window})}, {"side", ""}}));
    EXPECT_EQ(emitted([&] { ASSERT_TRUE(hub.emit_to_webview("main", "e", "1")); }),
              (std::map<std::string, std::string>{{"main", ids({any})}, {"side", ids({webview})}}));
    // Nobody listens: nothing is evaluated anywhere.
    EXPECT_TRUE(emitted([&] { ASSERT_TRUE(hub.emit("nobody", "1")); }).empty());
}

TEST_F(EventHubTest, TheDeliveryCarriesTheNameAndPayloadAsGiven) {
    listen("main", "shell://resize", EventTarget::window("main"));
    targets.scripts.clear();
    ASSERT_TRUE(hub.emit_to_window("main", "shell://resize", R"({"width":1,"height":2})"));
    ASSERT_EQ(targets.scripts.size(), 1u);
    EXPECT_EQ(targets.scripts[0].second,
              delivery_script("shell://resize", R"({"width":1,"height":2})",
                              std::vector<std::uint32_t>{0}));
    // One call with one JSON object, the shape the engine runs without compiling it.
    EXPECT_EQ(targets.scripts[0].second,
              R"(window.__SHELL_INTERNALS__.deliverEvent()"
              R"({"event":"shell://resize","payload":{"width":1,"height":2},"ids":[0]}))");
}

TEST_F(EventHubTest, UnlistenRemovesTheIdInEveryWebviewAndForgetsEmptyEvents) {
    const auto first = listen("main", "e", EventTarget::any());
    const auto second = listen("main", "e", EventTarget::any());
    listen("side", "e", EventTarget::any());
    hub.unlisten("e", first);
    // Removal needs the name and the id to agree. Id 99 was never handed out, and the next call
    // names a real id under the wrong event, so both leave the registry as it was.
    hub.unlisten("e", 99);
    hub.unlisten("other", second);
    EXPECT_EQ(
        emitted([&] { ASSERT_TRUE(hub.emit("e", "null")); }),
        (std::map<std::string, std::string>{{"main", std::to_string(second)}, {"side", "2"}}));
    // This was the last "e" listener in "main", so that web view now gets no script at all, not
    // one with an empty list.
    hub.unlisten("e", second);
    EXPECT_EQ(emitted([&] { ASSERT_TRUE(hub.emit("e", "null")); }),
              (std::map<std::string, std::string>{{"side", "2"}}));
}

TEST_F(EventHubTest, AnEmissionStopsAtAWebviewThatRefusesTheScript) {
    targets.labels = {"a", "b", "c"};
    for (const auto* label : {"a", "b", "c"}) {
        listen(label, "e", EventTarget::any());
    }
    // The middle web view refuses, so the test sees both what happened before the refusal and what
    // was left undone after it.
    targets.refusing.insert("b");
    targets.scripts.clear();
    auto sent = hub.emit("e", "null");
    ASSERT_FALSE(sent);
    EXPECT_EQ(sent.error(), "failed to evaluate script in webview `b`");
    // The script already run in "a" stays delivered, and "c" is not tried: a failed emission can
    // have reached some of the web views.
    ASSERT_EQ(targets.scripts.size(), 1u);
    EXPECT_EQ(targets.scripts[0].first, "a");
}

TEST_F(EventHubTest, RegistryEntriesOfWebviewsThatAreGoneAreSkipped) {
    listen("side", "e", EventTarget::any());
    // The listener's entry is still registered, but its label is no longer among the live ones.
    // The emission succeeds and evaluates nothing.
    targets.labels = {"main"};
    EXPECT_TRUE(emitted([&] { ASSERT_TRUE(hub.emit("e", "null")); }).empty());
}

TEST_F(EventHubTest, HostEmissionsCheckTheName) {
    // Nobody listens here, and an emission without listeners otherwise succeeds, so the error
    // shows that the name is checked regardless of listeners.
    auto sent = hub.emit("bad name", "null");
    ASSERT_FALSE(sent);
    EXPECT_EQ(sent.error(),
              "only alphanumeric, '-', '/', ':', '_' permitted for event names: bad name");
}

TEST_F(EventHubTest, OnlyWindowAndWebviewWindowListenersOfTheLabelDecideACloseRequest) {
    const std::string_view close = "shell://close-requested";
    EXPECT_FALSE(hub.has_window_listener(close, "main"));
    // Five near misses: three with the right event and label scope but the wrong kind of target,
    // one window target with another label, and one with the right target but another event. None
    // of them may hold back a close.
    listen("main", close, EventTarget::any());
    listen("main", close, EventTarget::any_label("main"));
    listen("main", close, EventTarget::webview("main"));
    listen("main", close, EventTarget::window("side"));
    listen("main", "shell://resize", EventTarget::window("main"));
    EXPECT_FALSE(hub.has_window_listener(close, "main"));
    // In any web view, not only the window's own.
    const auto id = listen("side", close, EventTarget::webview_window("main"));
    EXPECT_TRUE(hub.has_window_listener(close, "main"));
    hub.unlisten(close, id);
    EXPECT_FALSE(hub.has_window_listener(close, "main"));
    listen("main", close, EventTarget::window("main"));
    EXPECT_TRUE(hub.has_window_listener(close, "main"));
}

}  // namespace
}  // namespace kelto::host::events
