// Page events and channels as the running application delivers them to its web views.
#include <gtest/gtest.h>

#include <thread>

#include <boost/json/parse.hpp>

#include "host/app/application.hpp"
#include "platform/appearance.hpp"
#include "platform/window_events.hpp"
#include "src/app_constants.hpp"
#include "src/context.hpp"
#include "src/embedded.hpp"
#include "tests/support/captured_responder.hpp"
#include "tests/support/fake_platform.hpp"

namespace kelto::host {
namespace {

// Drives a real application on a fake platform. Window and page events go in through the observers
// of the fake windows, and deliveries come out as the scripts recorded in each view's evaluated
// list.
class ApplicationEventsTest : public ::testing::Test {
  protected:
    // Expectations rather than assertions, since GoogleTest's fatal assertions cannot be used in a
    // constructor.
    ApplicationEventsTest() {
        auto context = app::build_context(app::app_constants(), app::make_embedded_assets());
        EXPECT_TRUE(context.has_value());
        app.emplace(platform, *std::move(context), "k");
        EXPECT_TRUE(app->register_builtin_families());
    }

    // Runs the loop with `steps` at its start; the page of the main window has committed.
    void run(const std::function<void()>& steps) {
        // The termination is posted after the steps, so work that the steps post to the loop still
        // runs before the loop ends. The steps run inside run(), which keeps the locals they
        // capture by reference alive.
        platform.after_start([&] {
            main().webview_observer.on_load_committed();
            steps();
            app->post_terminate();
        });
        EXPECT_EQ(app->run(nullptr), 0);
    }
    // Windows are kept in order of creation, and the first one exists only once the loop has
    // started, so this belongs inside the steps given to run().
    test::FakeWindow& main() { return *platform.windows.at(0); }
    // Opens the window "second" and commits its page; null, with a failure, when it cannot open.
    test::FakeWindow* open_second_window() {
        WindowConfig second;
        second.label = "second";
        if (!app->create_window(second)) {
            ADD_FAILURE() << "the second window did not open";
            return nullptr;
        }
        auto& window = *platform.windows.at(1);
        window.webview_observer.on_load_committed();
        return &window;
    }
    std::vector<std::string>& evaluated() { return main().view.evaluated; }

    // Calls the event family directly, past the access check, with the webview label used as
    // window label too. The outcome is read as soon as invoke returns, so the family has to answer
    // within the call. The result is text such as "ok:0" or "ok:null".
    std::string event_command(const std::string& command, std::string_view payload,
                              const std::string& webview = "main") {
        auto answer = test::capture_answer();
        EXPECT_TRUE(app->families().with_family("event", [&](CommandFamily& family) {
            family.invoke(Invocation{.command = command,
                                     .body = boost::json::parse(payload),
                                     .headers = {},
                                     .window_label = webview,
                                     .webview_label = webview,
                                     .origin = {},
                                     .responder = answer.responder});
        }));
        return test::describe_outcome(*answer.outcome);
    }
    // Listener ids count up from 0 across event names and web views, so a test knows them from the
    // order of its calls. The handler is 9 for each listener; the ids tell them apart.
    std::string listen(std::string_view event, std::string_view target,
                       const std::string& webview = "main") {
        return event_command("listen",
                             R"({"event":")" + std::string(event) + R"(","target":)" +
                                 std::string(target) + R"(,"handler":9})",
                             webview);
    }
    // Whether the last script evaluated in the main page delivers `event` with that text.
    bool last_delivery_is(std::string_view text) {
        return !evaluated().empty() && evaluated().back().find(text) != std::string::npos;
    }

    // Declared before the application built on it, so that it is destroyed after it.
    test::FakePlatform platform;
    // Optional because the context has to be built first; the fixture's constructor fills it.
    std::optional<Application> app;
};

TEST_F(ApplicationEventsTest, AWindowListenerOfTheCloseRequestKeepsTheWindowOpen) {
    run([&] {
        // Neither of these decides for the window.
        EXPECT_EQ(listen("shell://close-requested", R"({"kind":"Any"})"), "ok:0");
        EXPECT_EQ(listen("shell://close-requested", R"({"kind":"AnyLabel","label":"main"})"),
                  "ok:1");
        EXPECT_EQ(listen("shell://close-requested", R"({"kind":"Window","label":"main"})"), "ok:2");
        main().window_observer.on_window_event(platform::window_event::CloseRequested{});
        EXPECT_EQ(app->window_labels(), std::vector<std::string>{"main"});
        EXPECT_FALSE(main().destroyed);
        // Listener 0 takes any target and 2 takes the window, so both hear the request. Listener 1
        // has an AnyLabel target and is left out. Only 2 keeps the window open, as the second half
        // shows by removing it.
        EXPECT_TRUE(
            last_delivery_is(R"({"event":"shell://close-requested","payload":null,"ids":[0,2]}))"))
            << evaluated().back();

        // Without it the window closes as usual, and still hears the request first.
        EXPECT_EQ(event_command("unlisten", R"({"event":"shell://close-requested","eventId":2})"),
                  "ok:null");
        main().window_observer.on_window_event(platform::window_event::CloseRequested{});
        // The fake window stays in platform.windows after it is destroyed, so its flag and scripts
        // can still be read.
        EXPECT_TRUE(main().destroyed);
        EXPECT_TRUE(
            last_delivery_is(R"({"event":"shell://close-requested","payload":null,"ids":[0]}))"));
    });
    EXPECT_TRUE(app->window_labels().empty());
}

// Sizes and positions go out as the platform reports them: 920 by 1560 stays the same even with a
// scale factor of 2. The factor itself is written as 2E0, the JSON serializer's form of 2.0. One
// focus change becomes one of two event names, depending on its flag.
TEST_F(ApplicationEventsTest, WindowChangesReachTheWindowsListenersWithPhysicalPayloads) {
    namespace we = platform::window_event;
    struct Case {
        platform::WindowEvent change;
        std::string_view delivery;
    };
    // The delivery up to the listener ids.
    const std::vector<Case> cases{
        {we::Resized{{920, 1560}},
         R"({"event":"shell://resize","payload":{"width":920,"height":1560})"},
        {we::Moved{{-5, 40}}, R"({"event":"shell://move","payload":{"x":-5,"y":40})"},
        {we::Focused{true}, R"({"event":"shell://focus","payload":null)"},
        {we::Focused{false}, R"({"event":"shell://blur","payload":null)"},
        {we::ScaleFactorChanged{2.0, {920, 1560}},
         R"({"event":"shell://scale-change","payload":{"scaleFactor":2E0,"size":{"width":920,"height":1560}})"},
        {we::ThemeChanged{platform::Theme::dark},
         R"({"event":"shell://theme-changed","payload":"dark")"},
    };
    run([&] {
        for (const auto* name : {
                 "shell://resize",
                 "shell://move",
                 "shell://focus",
                 "shell://blur",
                 "shell://scale-change",
                 "shell://theme-changed",
             }) {
            // The three calls for a name take consecutive ids, with the window target first: name
            // i gets 3i, 3i + 1 and 3i + 2.
            listen(name, R"({"kind":"WebviewWindow","label":"main"})");
            // Window events go to window targets only, never to AnyLabel or Webview.
            listen(name, R"({"kind":"AnyLabel","label":"main"})");
            listen(name, R"({"kind":"Webview","label":"main"})");
        }
        // The cases have to stand in the order of the names above, because the expected id is
        // worked out from the index. The theme change is case 5, so its listener is 15.
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const auto before = evaluated().size();
            main().window_observer.on_window_event(cases[i].change);
            // Exactly one script more: the listeners of a page that hear an event share one
            // script, and the two that do not match add none.
            ASSERT_EQ(evaluated().size(), before + 1);
            // Three listeners per name; only the first, the WebviewWindow one, hears it.
            const auto expected =
                std::string(cases[i].delivery) + R"(,"ids":[)" + std::to_string(3 * i) + "]})";
            EXPECT_NE(evaluated().back().find(expected), std::string::npos)
                << evaluated().back() << "\nwanted " << expected;
        }
    });
}

// The App target and the Webview target with an unrelated label both hear the news, so targets do
// not filter these two events. The window is announced before its web view.
TEST_F(ApplicationEventsTest, CreatedWindowsAreAnnouncedToEveryListener) {
    run([&] {
        listen("shell://window-created", R"({"kind":"App"})");
        listen("shell://webview-created", R"({"kind":"Webview","label":"elsewhere"})");
        WindowConfig second;
        second.label = "second";
        ASSERT_TRUE(app->create_window(second));
        // Guards the index below, where size() - 2 would wrap around on a shorter list.
        ASSERT_GE(evaluated().size(), 2u);
        EXPECT_NE(
            evaluated()[evaluated().size() - 2].find(
                R"({"event":"shell://window-created","payload":{"label":"second"},"ids":[0]}))"),
            std::string::npos);
        EXPECT_NE(
            evaluated().back().find(
                R"({"event":"shell://webview-created","payload":{"label":"second"},"ids":[1]}))"),
            std::string::npos);
    });
}

// Both listeners watch the window "main", one from its own page and one from the page of "second".
// Each page is sent only its own listener ids, so the script in "second" names 1 and not 0.
TEST_F(ApplicationEventsTest, OtherWindowsHearThatAWindowIsDestroyed) {
    run([&] {
        auto* second = open_second_window();
        ASSERT_NE(second, nullptr);
        // The closing window's own page is gone; it does not stop the delivery to the other.
        EXPECT_EQ(listen("shell://destroyed", R"({"kind":"Window","label":"main"})"), "ok:0");
        EXPECT_EQ(listen("shell://destroyed", R"({"kind":"Window","label":"main"})", "second"),
                  "ok:1");
        main().window_observer.on_window_event(platform::window_event::CloseRequested{});
        ASSERT_FALSE(second->view.evaluated.empty());
        EXPECT_NE(second->view.evaluated.back().find(
                      R"({"event":"shell://destroyed","payload":null,"ids":[1]}))"),
                  std::string::npos)
            << second->view.evaluated.back();
    });
}

TEST_F(ApplicationEventsTest, ChannelMessagesFromAWorkerReachThePageInOrderThenTheEnd) {
    run([&] {
        auto channel = app->open_channel("main", 77);
        // The worker takes over the channel, and the lambda is mutable because it gives the
        // channel up at its end.
        std::thread worker([channel = std::move(channel)]() mutable {
            for (int i = 0; i < 3; ++i) {
                channel->send_json(std::to_string(i));
            }
            // Dropping the channel produces the end message, which takes the next index, 3, after
            // messages 0 to 2.
            channel.reset();
        });
        worker.join();
        // These steps occupy the loop's thread, so the finished worker's messages are still
        // waiting here.
        EXPECT_TRUE(evaluated().empty()) << "delivered through the loop, not on the worker";
        // Let the loop run the posted deliveries before it is told to end.
        app->loop().post([&] {
            EXPECT_EQ(
                evaluated(),
                (std::vector<std::string>{
                    R"(window["__SHELL_INTERNALS__"]["runCallback"](77, { message: 0, index: 0 }))",
                    R"(window["__SHELL_INTERNALS__"]["runCallback"](77, { message: 1, index: 1 }))",
                    R"(window["__SHELL_INTERNALS__"]["runCallback"](77, { message: 2, index: 2 }))",
                    R"(window["__SHELL_INTERNALS__"]["runCallback"](77, { end: true, index: 3 }))"}));
        });
    });
}

// A body waits in the queue for its document's fetch; a new document in that web view, or the
// web view closing, takes it away, and another web view's stays.
TEST_F(ApplicationEventsTest, QueuedChannelDataGoesWithTheDocumentItWasFor) {
    run([&] {
        auto* second = open_second_window();
        ASSERT_NE(second, nullptr);
        // With its quotes the text has 9002 characters. A body of this size is put in the queue
        // for the page to fetch, as the count of 3 below confirms.
        const std::string large = "\"" + std::string(9000, 'x') + "\"";
        app->open_channel("main", 5)->send_json(large);
        app->open_channel("main", 6)->send_json(large);
        app->open_channel("second", 7)->send_json(large);
        auto& queue = *app->channel_queue();
        EXPECT_EQ(queue.size(), 3u);
        // A second commit means a new document in "main": the bodies of channels 5 and 6 go, and
        // that of channel 7 stays.
        main().webview_observer.on_load_committed();
        EXPECT_EQ(queue.size(), 1u);
        // Queue ids count from 0 over all web views, so the third body has id 2.
        EXPECT_TRUE(queue.take(2, "second"));
        // Queues a fresh body, so that closing the window has something to take away.
        app->open_channel("second", 8)->send_json(large);
        second->window_observer.on_window_event(platform::window_event::CloseRequested{});
        EXPECT_EQ(queue.size(), 0u);
    });
}

}  // namespace
}  // namespace kelto::host
