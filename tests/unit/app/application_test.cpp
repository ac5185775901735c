/*
 * Runs Application objects on a fake platform and checks what the host makes of window, page and
 * process events. The usual path is to hand steps to after_start, call run, which creates the main
 * window and returns when the loop ends, and then compare the recorded events. The steps run on
 * the loop's thread, where windows may be looked up. Steps that leave a window open have to post
 * the termination themselves, or run would not return.
 */
#include "host/app/application.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/geometry.hpp"
#include "platform/platform.hpp"
#include "platform/web_view.hpp"
#include "platform/window_events.hpp"
#include "src/app_constants.hpp"
#include "src/context.hpp"
#include "src/embedded.hpp"
#include "tests/support/fake_platform.hpp"
#include "tests/support/fake_scheme_request.hpp"

namespace kelto::host {
namespace {

// Builds a new context for each call, because an application takes its context over by move.
AppContext product_context() {
    auto context = app::build_context(app::app_constants(), app::make_embedded_assets());
    EXPECT_TRUE(context.has_value());
    return *std::move(context);
}

// A short name for each run event, in the order they were raised.
std::string describe(const RunEvent& event) {
    // Each visitor compares the decayed type, since the argument arrives as a const reference and
    // would match none of the event types otherwise.
    return std::visit(
        [](const auto& e) -> std::string {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, run_event::Ready>) {
                return "ready";
            } else if constexpr (std::is_same_v<E, run_event::Exit>) {
                return "exit";
            } else if constexpr (std::is_same_v<E, run_event::Reopen>) {
                return e.has_visible_windows ? "reopen:visible" : "reopen:none-visible";
            } else if constexpr (std::is_same_v<E, run_event::ExitRequested>) {
                return "exit-requested";
            } else if constexpr (std::is_same_v<E, run_event::WindowEvent>) {
                // A window event carries a variant of its own, so a second visit names the change
                // and puts the window's label in front, as in "main:destroyed".
                return std::visit(
                    [&](const auto& w) -> std::string {
                        using W = std::decay_t<decltype(w)>;
                        if constexpr (std::is_same_v<W, platform::window_event::CloseRequested>) {
                            return e.label + ":close-requested";
                        } else if constexpr (std::is_same_v<W, platform::window_event::Destroyed>) {
                            return e.label + ":destroyed";
                        } else {
                            // Still recorded, so a window event that a test does not expect shows
                            // up as a difference in its sequence.
                            return e.label + ":other";
                        }
                    },
                    e.event);
            } else {
                // Run events without a branch get an empty name, which Recorder leaves out; they
                // do not disturb the expected sequences.
                return "";
            }
        },
        event);
}

// Records the run events of one application and can refuse an exit or a close. The callback holds
// a pointer to the recorder, which therefore has to outlive the run. The veto flags are read at
// each event, and a refused request is recorded like any other.
struct Recorder {
    std::vector<std::string> events;
    bool veto_exit = false;
    bool veto_close = false;
    RunEventCallback callback() {
        return [this](Application&, const RunEvent& event) {
            if (auto* request = std::get_if<run_event::ExitRequested>(&event);
                request && veto_exit) {
                request->veto->prevent();
            }
            // The veto handle is tested as well as the flag, because a window event may come
            // without one.
            if (auto* window = std::get_if<run_event::WindowEvent>(&event);
                window && window->close_veto && veto_close) {
                window->close_veto->prevent();
            }
            if (auto name = describe(event); !name.empty()) {
                events.push_back(name);
            }
        };
    }
};

TEST(Application, ReadyCreatesTheMainWindowFromTheWindowEntry) {
    // Declared before the application built on it, so that it is destroyed last.
    test::FakePlatform platform;
    Application app(platform, product_context(), "k");
    ASSERT_TRUE(app.register_builtin_families());
    // Queued from within the started loop, by which time the main window exists.
    platform.after_start([&] { app.post_terminate(); });
    Recorder recorder;
    EXPECT_EQ(app.run(recorder.callback()), 0);

    // Stops the test before the window is indexed if none was created.
    ASSERT_EQ(platform.windows.size(), 1u);
    const auto& window = platform.windows[0]->window_spec;
    const auto& webview = platform.windows[0]->webview_spec;
    EXPECT_EQ(window.title, "Kelto");
    EXPECT_EQ(window.content_size, (platform::LogicalSize{460, 780}));
    EXPECT_EQ(window.min_content_size, (platform::LogicalSize{360, 520}));
    EXPECT_FALSE(window.max_content_size);
    EXPECT_FALSE(window.position) << "placed by the window system's centring";
    ASSERT_TRUE(window.icon);
    // RGBA takes four bytes a pixel, so 4096 bytes are 1024 pixels.
    EXPECT_EQ(window.icon->rgba().size(), 4096u);
    EXPECT_EQ(webview.url, std::string(app::app_constants().window_url));
    EXPECT_EQ(webview.user_agent, std::string(app::app_constants().user_agent));
    // The bridge scheme comes right after the local content scheme; page scripts post to the
    // handler under a name that is also the type of the event they post with.
    EXPECT_EQ(webview.schemes, (std::vector<std::string>{"shell", "ipc"}));
    EXPECT_EQ(webview.message_handler_name, "__SHELL_IPC__");
    EXPECT_TRUE(std::holds_alternative<platform::data_store::Default>(webview.data_store));
    // Terminating raises neither a close request nor an exit request.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"ready", "exit"}));
}

// What a page sends reaches the host through its web view: the local scheme is answered from
// the assets, the bridge scheme and posted messages are judged as the page's calls.
TEST(Application, AWebViewsRequestsAndMessagesReachTheLocalSchemeAndTheBridge) {
    test::FakePlatform platform;
    Application app(platform, product_context(), "k");
    ASSERT_TRUE(app.register_builtin_families());
    // The key header repeats the "k" given to the application, as the posted message below does in
    // its own field. The Origin header names the service page, so the command is refused by the
    // access list as it would be for that page.
    const runtime::HttpHeaders remote_call = {{"Content-Type", "application/json"},
                                              {"Shell-Invoke-Key", "k"},
                                              {"Origin", "https://apps.kelto.example"},
                                              {"Shell-Callback", "1"},
                                              {"Shell-Error", "2"}};
    struct Case {
        std::string scheme;
        // Shared with the application, so the test can read the response after the request has
        // been handled.
        std::shared_ptr<test::FakeSchemeRequest> request;
        // 0 means that the request is expected to stay unanswered.
        int status;
        std::string body_start;
    };
    // In the second case %3A and %7C stand for ":" and "|", so the path names plugin:app|version.
    // Its refusal travels in the body as a JSON string under status 200, while a wrong method gets
    // 405. A scheme that is neither of the application's two gets no response.
    const std::vector<Case> cases = {
        {"shell", std::make_shared<test::FakeSchemeRequest>("shell://localhost/"), 200,
         "<!doctype html>"},
        {"ipc",
         std::make_shared<test::FakeSchemeRequest>("ipc://localhost/plugin%3Aapp%7Cversion", "POST",
                                                   remote_call),
         200, "\"Command plugin:app|version not allowed by ACL\""},
        {"ipc", std::make_shared<test::FakeSchemeRequest>("ipc://localhost/x", "PUT"), 405,
         "only POST"},
        {"other", std::make_shared<test::FakeSchemeRequest>("other://localhost/"), 0, ""}};
    std::vector<std::string> scripts;
    platform.after_start([&] {
        auto& window = *platform.windows.at(0);
        window.webview_observer.on_load_committed();
        for (const auto& c : cases) {
            window.webview_observer.on_scheme_request(c.scheme, c.request);
        }
        // The address passed with the message is the page it came from. The call names 7 for
        // success and 8 for failure, so the refusal goes to 8.
        window.webview_observer.on_script_message(
            R"({"cmd":"plugin:app|version","callback":7,"error":8,"payload":{},)"
            R"("__SHELL_INVOKE_KEY__":"k"})",
            "https://apps.kelto.example/app");
        // Text that cannot be parsed yields no callback id to answer to, so the page is told
        // through its console.
        window.webview_observer.on_script_message("not json", "shell://localhost/");
        // Copied before the termination is posted, so only the scripts of these calls are
        // compared.
        scripts = window.view.evaluated;
        app.post_terminate();
    });
    EXPECT_EQ(app.run({}), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request->url());
        if (c.status == 0) {
            // There is no response to look into, hence the jump past the checks below.
            EXPECT_EQ(c.request->responses, 0);
            continue;
        }
        ASSERT_EQ(c.request->responses, 1);
        EXPECT_EQ(c.request->response->status, c.status);
        const std::string body(c.request->response->body.begin(), c.request->response->body.end());
        EXPECT_TRUE(body.starts_with(c.body_start)) << body.substr(0, 80);
    }
    EXPECT_EQ(scripts,
              (std::vector<std::string>{
                  "window.__SHELL_INTERNALS__.runCallbackPair([8,\"Command plugin:app|version not "
                  "allowed by ACL\"])",
                  "console.error(\"syntax error\")"}));
}

TEST(Application, ASecondStartHandsOverOrReopensTheShownWindowOnly) {
    test::FakePlatform platform;
    Application app(platform, product_context(), "k");
    EXPECT_TRUE(app.claim_single_instance("org.example.App"));
    EXPECT_EQ(platform.claimed_id, "org.example.App");
    platform.after_start([&] {
        auto& window = *platform.windows[0];
        // The main window is visible, so a second start brings it to the front once.
        platform.reopen();
        EXPECT_EQ(window.presented, 1);
        // A minimised window is not visible, and stays minimised.
        window.state_now.minimized = true;
        // The event is still raised, now with no visible window, but the count stays at 1: the
        // host does not present the window by itself.
        platform.reopen();
        EXPECT_EQ(window.presented, 1);
        app.post_terminate();
    });
    Recorder recorder;
    EXPECT_EQ(app.run(recorder.callback()), 0);
    EXPECT_EQ(recorder.events,
              (std::vector<std::string>{"ready", "reopen:visible", "reopen:none-visible", "exit"}));

    // Another instance runs: this start is told to end; an empty id claims nothing.
    test::FakePlatform second;
    // From here the platform reports that another instance already runs.
    second.claim = platform::InstanceClaim::handed_over;
    Application handed_over(second, product_context(), "k");
    // Succeeds although the platform would hand over, because an empty id is never passed on to
    // it; claimed_id stays unset. The real id in the last check does reach the platform, and false
    // tells the caller to end.
    EXPECT_TRUE(handed_over.claim_single_instance(""));
    EXPECT_FALSE(second.claimed_id);
    EXPECT_FALSE(handed_over.claim_single_instance("org.example.App"));
}

TEST(Application, ClosingTheLastWindowEndsTheLoopWithStatusZero) {
    test::FakePlatform platform;
    Application app(platform, product_context(), "k");
    // No termination is posted here. The loop ends because the last window is gone and nobody
    // refuses the exit request that follows.
    platform.after_start([&] {
        platform.windows[0]->window_observer.on_window_event(
            platform::window_event::CloseRequested{});
    });
    Recorder recorder;
    EXPECT_EQ(app.run(recorder.callback()), 0);
    EXPECT_TRUE(app.window_labels().empty());
    EXPECT_EQ(recorder.events,
              (std::vector<std::string>{"ready", "main:close-requested", "main:destroyed",
                                        "exit-requested", "exit"}));
}

TEST(Application, AVetoedExitRequestKeepsTheLoopRunning) {
    test::FakePlatform platform;
    Application app(platform, product_context(), "k");
    Recorder recorder;
    recorder.veto_exit = true;
    platform.after_start([&] {
        // The close is queued, not carried out at once. The termination queued behind it therefore
        // finds the window gone and the exit already refused.
        ASSERT_TRUE(app.post_close_window("main"));
        // Runs after the close and its vetoed exit request: the loop is still alive.
        ASSERT_TRUE(app.post_terminate());
    });
    EXPECT_EQ(app.run(recorder.callback()), 0);
    // The same sequence as without a veto, but the final "exit" comes from the termination, which
    // raises no second exit request.
    EXPECT_EQ(recorder.events,
              (std::vector<std::string>{"ready", "main:close-requested", "main:destroyed",
                                        "exit-requested", "exit"}));
    // Once run has returned, the loop takes no more work and post reports that with false.
    EXPECT_FALSE(app.loop().post([] {}));
}

// Who may keep the window open on a close request: its own listener, the run-event callback, or
// nobody. Either way the window's listener hears the request before the run-event chain.
TEST(Application, ACloseRequestReachesTheWindowListenersFirstAndEitherMayVetoIt) {
    // One row for each outcome: nobody refuses, only the window's listener does, or only the
    // callback does.
    struct Case {
        bool listener_vetoes;
        bool callback_vetoes;
        bool closes;
    };
    const Case cases[] = {{false, false, true}, {true, false, false}, {false, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.listener_vetoes << c.callback_vetoes);
        test::FakePlatform platform;
        Application app(platform, product_context(), "k");
        Recorder recorder;
        recorder.veto_close = c.callback_vetoes;
        bool listener_saw_veto_handle = false;
        platform.after_start([&] {
            // The window exists only after the loop has started, so its listener cannot be added
            // before run.
            app.find_window("main")->listen([&](const run_event::WindowEvent& event) {
                // The prefix shows who heard the event, so one list can prove the order between
                // listener and callback.
                recorder.events.push_back("listener:" + describe(event));
                if (std::holds_alternative<platform::window_event::CloseRequested>(event.event)) {
                    listener_saw_veto_handle = event.close_veto != nullptr;
                }
                if (event.close_veto && c.listener_vetoes) {
                    event.close_veto->prevent();
                }
            });
            ASSERT_TRUE(app.post_close_window("main"));
            // Queued behind the close request, so it runs after the veto has been weighed. A
            // window that was kept needs the termination; in the closing case the exit request
            // ends the loop.
            ASSERT_TRUE(app.loop().post([&] {
                if (!c.closes) {
                    EXPECT_EQ(app.window_labels(), std::vector<std::string>{"main"});
                    EXPECT_FALSE(platform.windows[0]->destroyed);
                    app.post_terminate();
                }
            }));
        });
        EXPECT_EQ(app.run(recorder.callback()), 0);
        EXPECT_TRUE(listener_saw_veto_handle);
        // These three come in each case: a veto by the listener does not keep the request from the
        // callback.
        std::vector<std::string> expected{"ready", "listener:main:close-requested",
                                          "main:close-requested"};
        if (c.closes) {
            // Other window events go through the chain first, then to the window's listeners.
            expected.insert(expected.end(),
                            {"main:destroyed", "listener:main:destroyed", "exit-requested"});
        }
        expected.push_back("exit");
        EXPECT_EQ(recorder.events, expected);
    }
}

TEST(Application, RejectsInvalidAndDuplicateLabels) {
    test::FakePlatform platform;
    Application app(platform, product_context(), "k");
    platform.after_start([&] {
        WindowConfig bad;
        // The space is what makes this label invalid.
        bad.label = "main window";
        auto created = app.create_window(bad);
        ASSERT_FALSE(created);
        EXPECT_EQ(created.error(),
                  "Window labels must only include alphanumeric characters, `-`, `/`, `:` and "
                  "`_`.");
        WindowConfig twin;
        // The main window already has this label by the time the steps run, so a second one is
        // refused.
        twin.label = "main";
        EXPECT_FALSE(app.create_window(twin));
        app.post_terminate();
    });
    EXPECT_EQ(app.run(nullptr), 0);
}

// Only the label is set, so the title, the size of 800 by 600 and the page address checked here
// are the defaults. The window is at index 1, behind the main window.
TEST(Application, AnEntryWithOnlyALabelOpensTheEmbeddedPageAtItsDefaults) {
    test::FakePlatform platform;
    Application app(platform, product_context(), "k");
    platform.after_start([&] {
        WindowConfig plain;
        plain.label = "second";
        ASSERT_TRUE(app.create_window(plain));
        app.post_terminate();
    });
    EXPECT_EQ(app.run(nullptr), 0);
    ASSERT_EQ(platform.windows.size(), 2u);
    EXPECT_EQ(platform.windows[1]->window_spec.title, "Shell App");
    EXPECT_EQ(platform.windows[1]->window_spec.content_size, (platform::LogicalSize{800, 600}));
    EXPECT_EQ(platform.windows[1]->webview_spec.url, "shell://localhost/index.html");
}

TEST(Application, AFamilyWhoseSetUpFailsStopsRegistrationWithItsName) {
    test::FakePlatform platform;
    auto context = product_context();
    // A number where the family expects an object. It has to be set before the context is moved
    // into the application.
    context.config.plugins["window"] = 3;
    Application app(platform, std::move(context), "k");
    auto registered = app.register_builtin_families();
    ASSERT_FALSE(registered);
    EXPECT_EQ(registered.error(),
              "failed to initialize plugin `window`: settings must be an object");
    // Registration stops at the first failure: the two families before "window" stay registered,
    // and "window" itself is not added.
    EXPECT_EQ(app.families().names(), (std::vector<std::string>{"path", "event"}));
}

// The death test runs the block in a child process, so the exit with 101 does not end the test
// program. The platform's failure text becomes the tail of the message, and the anchors leave no
// room for other output.
TEST(ApplicationDeathTest, AWindowThatCannotBeCreatedEndsTheProcess) {
    EXPECT_EXIT(
        {
            test::FakePlatform platform;
            platform.fail_window_creation = "failed to create window";
            Application app(platform, product_context(), "k");
            app.run(nullptr);
        },
        testing::ExitedWithCode(101), "^Failed to setup app: failed to create window\n$");
}

// The records belong to the main thread, which frees them: a lookup from another thread ends the
// process rather than hand out a pointer that may dangle. The resource tables are shared, so any
// thread may take them.
TEST(ApplicationDeathTest, WindowsAreLookedUpOnTheMainThreadOnlyAndTheirTablesFromAnyThread) {
    test::FakePlatform platform;
    Application app(platform, product_context(), "k");
    // The name beside each lookup is matched against the end of the message, which shows that the
    // refusal names the method that was called.
    const std::pair<const char*, std::function<void()>> lookups[] = {
        {"find_window", [&] { (void)app.find_window("main"); }},
        {"find_webview", [&] { (void)app.find_webview("main"); }},
        {"window_labels", [&] { (void)app.window_labels(); }},
        {"webview_labels", [&] { (void)app.webview_labels(); }},
    };
    platform.after_start([&] {
        for (const auto& [name, lookup] : lookups) {
            // Each lookup ends only the child process of its death test; the parent's loop goes on
            // with the next one.
            EXPECT_EXIT(std::thread(lookup).join(), testing::ExitedWithCode(101),
                        std::string("main thread only, not from .*") + name);
        }
        std::shared_ptr<ResourceTable> window_table;
        std::shared_ptr<ResourceTable> webview_table;
        // The join has to come before the tables are compared, because the thread writes both
        // variables without a lock.
        std::thread([&] {
            window_table = app.window_resources("main");
            webview_table = app.webview_resources("main");
        }).join();
        // Compares the pointers, so both threads have to get the same table and not a copy.
        EXPECT_EQ(window_table, app.find_window("main")->shared_resources());
        EXPECT_EQ(webview_table, app.find_window("main")->shared_webview_resources());
        // Two null pointers would also pass the comparisons above.
        EXPECT_TRUE(window_table && webview_table);
        app.post_terminate();
    });
    EXPECT_EQ(app.run(nullptr), 0);
}

}  // namespace
}  // namespace kelto::host
