/*
 * Checks how BridgeDispatcher judges a call and then drops, refuses or runs it. The fixture puts
 * command families with fixed command sets beside the built access list, and its call helper goes
 * through the steps of a transport: judge first, then run if the call was admitted. A refusal is
 * answered through the responder, while a dropped call gets no answer and shows as a count of 0.
 * Log lines and the call observer are the other two outlets the tests watch.
 */
#include "host/bridge/bridge_dispatch.hpp"

#include <gtest/gtest.h>

#include <boost/json/serialize.hpp>
#include <thread>

#include "host/commands/channel_family.hpp"
#include "host/commands/command_list_family.hpp"
#include "tests/support/built_access_list.hpp"

namespace kelto::host::bridge {
namespace {

constexpr std::string_view kKey = "0123456789abcdefghij";

// The window family as a page meets it: knows "title" and answers it from another thread, as a
// family that starts its work as a task does.
class ThreadedWindowFamily final : public CommandListFamily {
  public:
    ThreadedWindowFamily() : CommandListFamily("window", {"title", "internal_toggle_maximize"}) {}
    void invoke(Invocation call) override {
        // Read before the thread's capture moves the call away.
        last_origin_remote = std::holds_alternative<acl::RemoteOrigin>(call.origin);
        // The answer is given on another thread, but join waits for it, so a test can read the
        // outcome as soon as its call returns.
        std::thread([call = std::move(call)] {
            call.responder->resolve_json("\"" + call.command + " of " + call.window_label + "\"");
            // A second answer is ignored.
            call.responder->reject(boost::json::value("late"));
        }).join();
    }
    bool last_origin_remote = false;
};

class ApplicationEcho final : public ApplicationCommands {
  public:
    bool knows_command(std::string_view command) const override { return command == "echo"; }
    // std::get throws unless the body is a parsed value, which is the form the fixture's call
    // helper builds.
    void invoke(Invocation call) override {
        call.responder->resolve_json(
            boost::json::serialize(std::get<boost::json::value>(call.body)));
    }
};

// A count of 0 means the call was dropped; more than 1 would mean that a second answer got
// through.
struct Answer {
    int count = 0;
    std::optional<InvocationOutcome> outcome;
};

class BridgeDispatchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto& built = test::built_access_list();
        ASSERT_TRUE(built.has_value());
        access_ = built->resolved;
        // Families of fixed command sets, so that the texts do not follow the real families.
        auto window = std::make_unique<ThreadedWindowFamily>();
        // The plain pointer is taken before ownership moves to the registry, and stays good for as
        // long as families_ keeps the family.
        window_ = window.get();
        ASSERT_TRUE(families_.register_family(std::move(window), {}).has_value());
        // These families know no commands. Being registered is enough to turn "plugin app not
        // found" into "Command version not found", which the refusal texts below depend on.
        for (const char* name : {"app", kChannelFamilyName}) {
            ASSERT_TRUE(
                families_
                    .register_family(
                        std::make_unique<CommandListFamily>(name, std::vector<std::string>{}), {})
                    .has_value());
        }
        // The null pointer means there is no application handler, so unprefixed commands are
        // unknown until a test sets one.
        dispatcher_.emplace(std::string(kKey), acl::OriginClassifier::for_bundled_front_end({}),
                            access_, families_, nullptr,
                            [this](std::string_view line) { lines_.emplace_back(line); });
    }

    // The answer a call gets; `answered` false when it was dropped.
    Answer call(std::string command, std::string_view origin = "shell://localhost/index.html",
                std::string_view key = kKey, std::string window_label = "main") {
        // Shared with the responder's callback, so the callback has somewhere to write even if a
        // family keeps the responder after this helper returns.
        auto answer = std::make_shared<Answer>();
        auto responder = std::make_shared<Responder>([answer](InvocationOutcome outcome) {
            ++answer->count;
            answer->outcome = std::move(outcome);
        });
        InvocationRequest request{.command = std::move(command),
                                  .callback = 1,
                                  .error = 2,
                                  .origin = runtime::Url::parse(origin).value(),
                                  .body = boost::json::value(boost::json::object{{"v", 1}}),
                                  .headers = {},
                                  .invoke_key = std::string(key)};
        // Judged, then refused or run, as each transport does.
        const Caller caller{.window_label = window_label, .webview_label = window_label};
        // The request is lent to judge and moved into run afterwards, so nothing may read it once
        // the call has been admitted.
        auto judged = dispatcher_->judge(request, caller);
        // A dropped call matches neither branch: the responder is never used and the count stays
        // 0.
        if (auto* refused = std::get_if<verdict::Refused>(&judged)) {
            responder->reject(std::move(refused->error));
        } else if (auto* admitted = std::get_if<verdict::Admitted>(&judged)) {
            dispatcher_->run(std::move(*admitted), std::move(request), caller,
                             std::move(responder));
        }
        return *answer;
    }

    // A call that succeeded gives "(not a failure)", so the caller's comparison fails with
    // readable text.
    static std::string refusal(const Answer& answer) {
        EXPECT_EQ(answer.count, 1);
        const auto* failure = std::get_if<outcome::Failure>(&*answer.outcome);
        return failure != nullptr ? std::string(failure->error.as_string()) : "(not a failure)";
    }

    // Members are destroyed in reverse order, so the dispatcher goes before the families it was
    // built on and before lines_, which its log callback writes to.
    acl::ResolvedAccessList access_;
    CommandFamilyRegistry families_;
    ThreadedWindowFamily* window_ = nullptr;
    std::vector<std::string> lines_;
    std::optional<BridgeDispatcher> dispatcher_;
};

TEST_F(BridgeDispatchTest, AGrantedCallReachesItsFamilyAndIsAnsweredOnce) {
    const auto answer = call("plugin:window|title");
    ASSERT_EQ(answer.count, 1);
    EXPECT_EQ(std::get<outcome::Json>(*answer.outcome).text, "\"title of main\"");
    EXPECT_FALSE(window_->last_origin_remote);
    EXPECT_TRUE(lines_.empty());
}

TEST_F(BridgeDispatchTest, RefusalsCarryTheirTexts) {
    struct Case {
        std::string command;
        std::string_view origin;
        std::string window;
        std::string expected;
    };
    const std::string service = "https://apps.kelto.example/app";
    // The text tells which check stopped the call. A local app|version passes the access rules and
    // then fails in the empty family, giving "Command version not found"; from the remote service
    // the rules stop it first and the text names the whole command. The channel fetch passes the
    // rules even for the remote page. The title call is granted to "main" but not to a window
    // labelled "other".
    for (const auto& c : std::vector<Case>{
             {"plugin:window|set_title", "shell://localhost/", "main",
              "Command plugin:window|set_title not allowed by ACL"},
             {"plugin:tray|new", "shell://localhost/", "main", "plugin tray not found"},
             {"plugin:app", "shell://localhost/", "main", "Command plugin:app not allowed by ACL"},
             {"plugin:window", "shell://localhost/", "main",
              "Command plugin:window not allowed by ACL"},
             {"plugin:app|version", "shell://localhost/", "main", "Command version not found"},
             {"unknown", "shell://localhost/", "main", "Command unknown not found"},
             {"echo", "shell://localhost/", "main", "Command echo not found"},
             {"plugin:app|version", service, "main",
              "Command plugin:app|version not allowed by ACL"},
             {"echo", service, "main", "Command echo not allowed by ACL"},
             {"plugin:window|title", "shell://localhost/", "other",
              "Command plugin:window|title not allowed by ACL"},
             {"plugin:__SHELL_CHANNEL__|fetch", service, "main", "Command fetch not found"},
         }) {
        SCOPED_TRACE(c.command + " from " + std::string(c.origin));
        EXPECT_EQ(refusal(call(c.command, c.origin, kKey, c.window)), c.expected);
    }
}

TEST_F(BridgeDispatchTest, TheApplicationHandlerGetsLocalCallsWithoutPrefix) {
    ApplicationEcho echo;
    // The dispatcher is given a plain pointer, so echo has to live until the last call below.
    dispatcher_->set_application_commands(&echo);
    const auto answer = call("echo");
    ASSERT_EQ(answer.count, 1);
    // This is the body the call helper puts in every request, which shows that the handler
    // received it whole.
    EXPECT_EQ(std::get<outcome::Json>(*answer.outcome).text, R"({"v":1})");
    EXPECT_EQ(refusal(call("other")), "Command other not found");
    // The handler knows echo, yet a remote page gets the access text: knowing a command does not
    // grant it.
    EXPECT_EQ(refusal(call("echo", "https://apps.kelto.example/app")),
              "Command echo not allowed by ACL");
}

TEST_F(BridgeDispatchTest, AWrongKeyDropsTheCallWithOneLineThatNeverShowsTheKey) {
    std::vector<std::string> observed;
    dispatcher_->set_call_observer(
        [&](std::string_view command) { observed.emplace_back(command); });
    // Near misses of the right key: the case of one letter, nothing at all, one character too
    // many, and the first half.
    for (const std::string_view wrong :
         {std::string_view("0123456789abcdefghiJ"), std::string_view(""),
          std::string_view("0123456789abcdefghij0"), std::string_view("0123456789")}) {
        // Cleared for each key, so that the count of 1 below belongs to this call.
        lines_.clear();
        const auto answer = call("plugin:window|title", "shell://localhost/", wrong);
        EXPECT_EQ(answer.count, 0);
        ASSERT_EQ(lines_.size(), 1U);
        EXPECT_EQ(lines_[0].find(kKey), std::string::npos);
        // Together with the count, this makes sure that a drop writes a single line of text.
        EXPECT_EQ(lines_[0].find('\n'), std::string::npos);
    }
    EXPECT_TRUE(observed.empty());
    // The same observer does see a call with the right key, so the empty list above is not down to
    // an observer that was never connected.
    call("plugin:window|title");
    EXPECT_EQ(observed, std::vector<std::string>{"plugin:window|title"});
}

}  // namespace
}  // namespace kelto::host::bridge
