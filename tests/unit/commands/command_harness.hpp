#pragma once
// Runs calls through the real built-in families of an application on the fake platform: the
// loop starts, the main window is made, the calls go in, and the loop ends once they are answered.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <boost/json/value.hpp>

#include "host/app/application.hpp"
#include "src/app_constants.hpp"
#include "src/context.hpp"
#include "src/embedded.hpp"
#include "tests/support/fake_platform.hpp"

namespace kelto::test {

struct Call {
    std::string family;
    std::string command;
    // JSON text; no value means a bytes payload.
    std::optional<std::string> payload = "{}";
    std::string label = "main";
};

// A success as its parsed JSON, or a failure as its message.
struct Answer {
    bool ok = false;
    boost::json::value value{};
    std::string error{};
};

inline std::string describe(const Answer& answer) {
    return answer.ok ? "ok " + boost::json::serialize(answer.value) : "error " + answer.error;
}

class CommandHarness {
  public:
    CommandHarness() : app_(platform, product_context(), "key") {
        if (!app_.register_builtin_families()) {
            ADD_FAILURE() << "families failed to register";
        }
    }

    host::Application& app() { return app_; }

    // `prepare` runs on the loop once the main window exists, before the calls go in.
    std::vector<Answer> run(const std::vector<Call>& calls,
                            const std::function<void(FakeWindow&)>& prepare = {}) {
        std::vector<Answer> answers(calls.size());
        platform.after_start([&] {
            if (prepare) {
                prepare(*platform.windows.front());
            }
            for (std::size_t i = 0; i < calls.size(); ++i) {
                invoke(calls[i], [&answers, i](host::InvocationOutcome outcome) {
                    answers[i] = to_answer(std::move(outcome));
                });
            }
            // Posted after the calls, so it runs after every call that went through the queue.
            app_.post_terminate();
        });
        app_.run([](host::Application&, const host::RunEvent&) {});
        return answers;
    }

    // Sends one call; `deliver` gets its outcome on whatever thread answers.
    void invoke(const Call& call, std::function<void(host::InvocationOutcome)> deliver) {
        host::Invocation invocation{
            .command = call.command,
            .body = call.payload ? host::InvokeBody(boost::json::parse(*call.payload))
                                 : host::InvokeBody(std::vector<std::uint8_t>{1, 2, 3}),
            .headers = {},
            .window_label = call.label,
            .webview_label = call.label,
            .origin = host::acl::LocalOrigin{},
            .responder = std::make_shared<host::Responder>(std::move(deliver)),
        };
        const bool found =
            app_.families().with_family(call.family, [&](host::CommandFamily& family) {
                EXPECT_TRUE(family.knows_command(call.command)) << call.command;
                family.invoke(std::move(invocation));
            });
        EXPECT_TRUE(found) << call.family;
    }

    // For families that answer on the calling thread.
    Answer call_now(const Call& call) {
        std::optional<Answer> answer;
        invoke(call,
               [&](host::InvocationOutcome outcome) { answer = to_answer(std::move(outcome)); });
        EXPECT_TRUE(answer.has_value()) << call.family << "|" << call.command << " did not answer";
        return answer.value_or(Answer{.error = "(no answer)"});
    }

    FakePlatform platform;

  private:
    static host::AppContext product_context() {
        auto context = app::build_context(app::app_constants(), app::make_embedded_assets());
        return *std::move(context);
    }

    static Answer to_answer(host::InvocationOutcome outcome) {
        if (auto* json = std::get_if<host::outcome::Json>(&outcome)) {
            return Answer{.ok = true, .value = boost::json::parse(json->text)};
        }
        if (auto* failure = std::get_if<host::outcome::Failure>(&outcome)) {
            const auto* text = failure->error.if_string();
            return Answer{.error = text ? std::string(*text) : "(not a string)"};
        }
        return Answer{.error = "(bytes)"};
    }

    host::Application app_;
};

}  // namespace kelto::test
