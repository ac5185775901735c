// The window family run against stubs of the two roles it takes instead of the application: one
// window, a main loop the test drains, and a pointer query that fails.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include <boost/json/parse.hpp>

#include "host/commands/families.hpp"
#include "host/commands/family_roles.hpp"
#include "platform/desktop_queries.hpp"
#include "platform/main_loop.hpp"
#include "platform/scheme_request.hpp"
#include "platform/web_view.hpp"
#include "platform/window.hpp"
#include "platform/window_events.hpp"
#include "tests/support/captured_responder.hpp"
#include "tests/support/fake_window.hpp"

namespace kelto::test {
namespace {

// The test drains the queue by hand, so there is no sleeping loop to wake.
class NoWake final : public platform::WakeSource {
  public:
    void signal() override {}
};

// Drops whatever the web view reports, as no page is loaded here.
class NoPage final : public platform::WebViewObserver {
  public:
    void on_scheme_request(std::string_view, std::shared_ptr<platform::SchemeRequest>) override {}
    void on_load_committed() override {}
    void on_script_message(std::string_view, std::string) override {}
};

// Knows the window "main" only; the screen has no monitors and no pointer.
class StubHost final : public host::WindowDirectory, public host::ScreenQueries {
  public:
    StubHost() {
        queue_->set_wake_source(std::make_unique<NoWake>());
        platform::WindowSpec spec;
        spec.title = "Main";
        // The window is handed over to main_ and is also given main_ and page_, so it can only be
        // built once both members exist, which holds in the constructor body. page_ is declared
        // before main_ and therefore outlives it on destruction.
        main_.attach(std::make_unique<FakeWindow>(spec, platform::WebViewSpec{}, main_, page_));
    }

    // The main loop's turn: runs what was posted so far.
    void run_posted() {
        // The test chooses when this happens, which lets it look at an answer both before and
        // after the loop has turned.
        for (auto& task : queue_->take()) {
            task();
        }
    }

    host::TaskPoster poster() const { return host::TaskPoster(queue_); }
    host::WindowRecord* find_window(std::string_view label) override {
        return label == main_.label() ? &main_ : nullptr;
    }
    host::WindowRecord* find_webview(std::string_view label) override { return find_window(label); }
    std::vector<std::string> window_labels() const override { return {main_.label()}; }
    std::vector<platform::Monitor> monitors() const override { return {}; }
    std::expected<platform::CursorPosition, std::string> cursor_position() const override {
        return std::unexpected("no pointer on this seat");
    }

  private:
    std::shared_ptr<host::TaskQueue> queue_ = std::make_shared<host::TaskQueue>();
    NoPage page_;
    host::WindowRecord main_{"main", "kelto://localhost",
                             [](const std::string&, const platform::WindowEvent&) {}};
};

TEST(WindowFamily, RunsOnTheHostsMainLoopAndFindsWindowsOnlyThroughIt) {
    StubHost host;
    const auto family = host::commands::make_window_family(host.poster(), host, host);
    const struct {
        const char* command;
        const char* payload;
        const char* expected;
    } cases[] = {
        {"title", "{}", R"(ok:"Main")"},
        {"title", R"({"label":"settings"})", R"(error:"window not found")"},
        {"is_maximized", R"({"label":"settings"})", R"(error:"window not found")"},
        {"available_monitors", "{}", "ok:[]"},
        {"cursor_position", "{}", R"(error:"no pointer on this seat")"},
        {"cursor_position", R"({"label":"settings"})", R"(error:"window not found")"},
        {"get_all_windows", "{}", R"(ok:["main"])"},
    };
    for (const auto& row : cases) {
        auto answer = capture_answer();
        family->invoke(host::Invocation{.command = row.command,
                                        .body = boost::json::parse(row.payload),
                                        .headers = {},
                                        .window_label = "main",
                                        .webview_label = "main",
                                        .origin = host::acl::LocalOrigin{},
                                        .responder = answer.responder});
        EXPECT_FALSE(answer.outcome->has_value()) << row.command << ": answered off the loop";
        host.run_posted();
        EXPECT_EQ(describe_outcome(*answer.outcome), row.expected)
            << row.command << " " << row.payload;
    }
}

}  // namespace
}  // namespace kelto::test
