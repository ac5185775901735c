#include "host/events/event_family.hpp"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>

#include "tests/support/captured_responder.hpp"
#include "tests/support/recording_script_targets.hpp"

namespace kelto::host::events {
namespace {

class EventFamilyTest : public ::testing::Test {
  protected:
    // The hub delivers only to web views listed in labels, so "main" has to be there before a test
    // emits.
    EventFamilyTest() { targets.labels = {"main"}; }

    // Runs `command` from the page in "main" and describes its answer.
    std::string call_with(std::string command, InvokeBody body) {
        auto answer = test::capture_answer();
        family.invoke(Invocation{.command = std::move(command),
                                 .body = std::move(body),
                                 .headers = {},
                                 .window_label = "main",
                                 .webview_label = "main",
                                 .origin = {},
                                 .responder = answer.responder});
        // Reading the outcome straight after invoke() works because the fixture runs main-thread
        // tasks inline. With a poster that deferred them, a listen would have no answer yet.
        return test::describe_outcome(*answer.outcome);
    }
    std::string call(std::string command, std::string_view json) {
        // Malformed JSON makes parse() throw, so a typo in a test's payload shows up as an
        // exception and not as a refusal by the family.
        return call_with(std::move(command), boost::json::parse(json));
    }

    // The order of these members matters: the hub is built on targets, and the family on the hub
    // and the counter, so the things used come first and are destroyed last.
    test::RecordingScriptTargets targets;
    EventHub hub{targets};
    int main_thread_hops = 0;
    EventFamily family{hub, [this](std::function<void()> task) {
                           ++main_thread_hops;
                           task();
                       }};
};

TEST_F(EventFamilyTest, KnowsItsFourCommands) {
    EXPECT_EQ(family.name(), "event");
    for (const auto* command : {"listen", "unlisten", "emit", "emit_to"}) {
        EXPECT_TRUE(family.knows_command(command)) << command;
    }
    // Names match by exact spelling, so the camel-case form of emit_to is unknown.
    EXPECT_FALSE(family.knows_command("emitTo"));
}

TEST_F(EventFamilyTest, ListenEmitAndUnlistenRoundTrip) {
    const auto target = R"("target":{"kind":"Any"})";
    EXPECT_EQ(call("listen", std::string(R"({"event":"ping",)") + target + R"(,"handler":7})"),
              "ok:0");
    EXPECT_EQ(call("listen", std::string(R"({"event":"ping",)") + target + R"(,"handler":8})"),
              "ok:1");
    EXPECT_EQ(main_thread_hops, 2);
    targets.scripts.clear();
    EXPECT_EQ(call("emit", R"({"event":"ping","payload":{"n":[1,"x"]}})"), "ok:null");
    ASSERT_EQ(targets.scripts.size(), 1u);
    EXPECT_NE(
        targets.scripts[0].second.find(R"({"event":"ping","payload":{"n":[1,"x"]},"ids":[0,1]}))"),
        std::string::npos)
        << targets.scripts[0].second;

    EXPECT_EQ(call("unlisten", R"({"event":"ping","eventId":0})"), "ok:null");
    targets.scripts.clear();
    // A missing or null payload is none.
    EXPECT_EQ(call("emit_to", R"({"target":{"kind":"App"},"event":"ping","payload":null})"),
              "ok:null");
    ASSERT_EQ(targets.scripts.size(), 1u);
    EXPECT_NE(targets.scripts[0].second.find(R"({"event":"ping","payload":null,"ids":[1]}))"),
              std::string::npos)
        << targets.scripts[0].second;
}

// The error is the text between the quotes of the answer, so quotes within it are written in their
// JSON-escaped form.
struct FaultCase {
    const char* command;
    const char* payload;
    const char* error;
};

class EventFamilyFaultTest : public EventFamilyTest,
                             public ::testing::WithParamInterface<FaultCase> {};

TEST_P(EventFamilyFaultTest, RefusesWithTheArgumentText) {
    const auto& c = GetParam();
    EXPECT_EQ(call(c.command, c.payload), std::string("error:\"") + c.error + "\"");
    // The recorder starts empty in each case, so a script found here could only come from the
    // refused command.
    EXPECT_TRUE(targets.scripts.empty()) << "a refused command evaluates nothing";
}

// Only the first bad argument is reported. An array body has no keys and reads as a missing
// "event". A null eventId counts as present with the wrong type, not as missing. The handler rows
// sit just outside the u32 range: -1 is below 0, and 4294967296 is one more than the largest
// value.
INSTANTIATE_TEST_SUITE_P(
    Faults, EventFamilyFaultTest,
    ::testing::Values(
        FaultCase{"listen", R"({"event":"a b","target":{"kind":"Any"},"handler":1})",
                  "invalid args `event` for command `listen`: Event name must include only "
                  "alphanumeric characters, `-`, `/`, `:` and `_`."},
        FaultCase{"unlisten", R"({"event":"a.b","eventId":1})",
                  "invalid args `event` for command `unlisten`: Event name must include only "
                  "alphanumeric characters, `-`, `/`, `:` and `_`."},
        FaultCase{"emit", R"({"event":"x'"})",
                  "invalid args `event` for command `emit`: Event name must include only "
                  "alphanumeric characters, `-`, `/`, `:` and `_`."},
        FaultCase{"emit", R"({"event":7})",
                  "invalid args `event` for command `emit`: invalid type: integer `7`, "
                  "expected a string"},
        FaultCase{"emit", R"({})",
                  "invalid args `event` for command `emit`: command emit missing required key "
                  "event"},
        FaultCase{"emit", R"([1,2])",
                  "invalid args `event` for command `emit`: command emit missing required key "
                  "event"},
        FaultCase{"listen", R"({"event":"a","target":{"label":"main"},"handler":1})",
                  "invalid args `target` for command `listen`: missing field `kind`, expected "
                  "internally tagged enum EventTarget"},
        FaultCase{"listen", R"({"event":"a","target":{"kind":"Any"}})",
                  "invalid args `handler` for command `listen`: command listen missing required "
                  "key handler"},
        FaultCase{"listen", R"({"event":"a","target":{"kind":"Any"},"handler":-1})",
                  "invalid args `handler` for command `listen`: invalid value: integer `-1`, "
                  "expected u32"},
        FaultCase{"listen", R"({"event":"a","target":{"kind":"Any"},"handler":4294967296})",
                  "invalid args `handler` for command `listen`: invalid value: integer "
                  "`4294967296`, expected u32"},
        FaultCase{"unlisten", R"({"event":"a","eventId":"7"})",
                  "invalid args `eventId` for command `unlisten`: invalid type: string \\\"7\\\", "
                  "expected u32"},
        FaultCase{"unlisten", R"({"event":"a","eventId":null})",
                  "invalid args `eventId` for command `unlisten`: invalid type: null, expected "
                  "u32"},
        // emit_to reads its target before the name.
        FaultCase{"emit_to", R"({"event":"a b"})",
                  "invalid args `target` for command `emit_to`: command emit_to missing "
                  "required key target"},
        FaultCase{"emit_to", R"({"target":{"kind":"Nobody"},"event":"a"})",
                  "invalid args `target` for command `emit_to`: unknown variant `Nobody` of "
                  "internally tagged enum EventTarget, expected one of `Any`, `AnyLabel`, "
                  "`App`, `Window`, `Webview`, `WebviewWindow`"},
        FaultCase{"emit_to", R"({"target":"main","event":"a"})",
                  "invalid args `target` for command `emit_to`: invalid type: string "
                  "\\\"main\\\", expected internally tagged enum EventTarget"}));

TEST_F(EventFamilyTest, ABytesPayloadHasNoArguments) {
    // A byte vector picks the other kind of body. It gets its own message, so the caller learns
    // that the payload kind was wrong and not that a key was left out.
    EXPECT_EQ(call_with("emit", std::vector<std::uint8_t>{1, 2}),
              "error:\"invalid args `event` for command `emit`: command emit expected a value "
              "for key event but the IPC call used a bytes payload\"");
}

TEST_F(EventFamilyTest, AKoreanNameIsAccepted) {
    EXPECT_EQ(call("listen",
                   R"({"event":"이벤트","target":{"kind":"Window","label":"main"},"handler":3})"),
              "ok:0");
    ASSERT_EQ(targets.scripts.size(), 1u);
    EXPECT_NE(targets.scripts[0].second.find(R"(const event = "이벤트";)"), std::string::npos);
}

TEST_F(EventFamilyTest, AListenTheWebviewCannotTakeIsAnsweredWithTheFailure) {
    // The arguments are valid, so the failure comes from the hub once it tries to register. The
    // page gets that error in place of an id.
    targets.refusing.insert("main");
    EXPECT_EQ(call("listen", R"({"event":"a","target":{"kind":"Any"},"handler":1})"),
              "error:\"failed to evaluate script in webview `main`\"");
}

}  // namespace
}  // namespace kelto::host::events
