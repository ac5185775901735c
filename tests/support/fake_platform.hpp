#pragma once
// A platform without a display: it records what the host asked of it and lets a test raise the
// window system's events by hand. The loop runs posted work on the calling thread.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.hpp"

namespace kelto::test {

class FakeWebView final : public platform::WebView {
  public:
    explicit FakeWebView(std::string url) : url_(std::move(url)) {}
    // The result callbacks wait in `results` for the test to call them.
    void evaluate_script(std::string_view script, platform::ScriptResultCallback on_done) override {
        evaluated.emplace_back(script);
        results.push_back(std::move(on_done));
    }
    void load_url(std::string_view url) override { url_ = url; }
    std::string url() const override { return url_; }

    std::vector<std::string> evaluated;
    std::vector<platform::ScriptResultCallback> results;

  private:
    std::string url_;
};

class FakeWindow final : public platform::Window {
  public:
    FakeWindow(platform::WindowSpec window, platform::WebViewSpec webview,
               platform::WindowObserver& window_events, platform::WebViewObserver& webview_events)
        : window_spec(std::move(window)),
          webview_spec(std::move(webview)),
          window_observer(window_events),
          webview_observer(webview_events),
          view(webview_spec.url) {
        state_now.title = window_spec.title;
        state_now.resizable = window_spec.resizable;
        state_now.maximizable = window_spec.maximizable;
        state_now.minimizable = window_spec.minimizable;
        state_now.closable = window_spec.closable;
        state_now.decorated = window_spec.decorations;
        state_now.visible = window_spec.visible;
        state_now.always_on_top = window_spec.always_on_top;
        state_now.inner_size = {static_cast<std::uint32_t>(window_spec.content_size.width),
                                static_cast<std::uint32_t>(window_spec.content_size.height)};
        state_now.webview_size = state_now.inner_size;
    }

    platform::WebView& webview() override { return view; }
    void destroy() override {
        if (!destroyed) {
            destroyed = true;
            window_observer.on_window_event(platform::window_event::Destroyed{});
        }
    }
    double scale_factor() const override { return state_now.scale_factor; }
    platform::WindowState state() const override { return state_now; }
    std::optional<platform::Monitor> current_monitor() const override { return monitor; }
    void set_maximized(bool maximized) override {
        maximize_requests.push_back(maximized);
        state_now.maximized = maximized;
    }
    void present() override { ++presented; }
    void set_window_menu(std::optional<std::vector<platform::MenuEntry>> entries,
                         platform::MenuObserver& observer) override {
        window_menu = std::move(entries);
        menu_observer = &observer;
    }
    std::expected<void, std::string> popup_menu(std::vector<platform::MenuEntry> entries,
                                                std::optional<platform::LogicalPosition> position,
                                                platform::MenuObserver& observer) override {
        if (!fail_popup.empty()) {
            return std::unexpected(fail_popup);
        }
        popups.push_back({std::move(entries), position});
        menu_observer = &observer;
        return {};
    }

    platform::WindowSpec window_spec;
    platform::WebViewSpec webview_spec;
    platform::WindowObserver& window_observer;
    platform::WebViewObserver& webview_observer;
    FakeWebView view;
    bool destroyed = false;
    // What the window reports; tests set it.
    platform::WindowState state_now;
    std::optional<platform::Monitor> monitor;
    std::vector<bool> maximize_requests;
    int presented = 0;
    // The window's own menu as last shown (none: the application menu), the menus popped up,
    // and whom to tell when an entry of either is chosen.
    std::optional<std::vector<platform::MenuEntry>> window_menu;
    struct Popup {
        std::vector<platform::MenuEntry> entries;
        std::optional<platform::LogicalPosition> position;
    };
    std::vector<Popup> popups;
    platform::MenuObserver* menu_observer = nullptr;
    // When set, popups fail with this text.
    std::string fail_popup;
};

// What a fake timer shares with the platform that runs it.
struct FakeTimerState {
    std::function<void()> on_fire;
    std::optional<std::chrono::milliseconds> started{};
};

class FakePlatform final : public platform::Platform {
  public:
    void run_loop(std::function<void()> on_started) override;
    void quit_loop() override;
    std::unique_ptr<platform::WakeSource> create_wake_source(
        std::function<void()> on_wake) override;
    std::unique_ptr<platform::Timer> create_timer(std::function<void()> on_fire) override;
    std::expected<std::unique_ptr<platform::Window>, std::string> create_window(
        const platform::WindowSpec& window, const platform::WebViewSpec& webview,
        platform::WindowObserver& window_observer,
        platform::WebViewObserver& webview_observer) override;
    std::vector<platform::Monitor> monitors() const override { return monitors_list; }
    std::expected<platform::CursorPosition, std::string> cursor_position() const override {
        return cursor;
    }
    platform::StandardFolders standard_folders(std::string_view package_name) const override {
        auto result = folders;
        if (result.resources) {
            *result.resources += "/" + std::string(package_name);
        }
        return result;
    }
    platform::InstanceClaim claim_instance(const std::string& id,
                                           std::function<void()> on_reopen) override {
        claimed_id = id;
        reopen = std::move(on_reopen);
        return claim;
    }
    void set_application_menu(std::vector<platform::MenuEntry> entries,
                              platform::MenuObserver& observer) override {
        menu = std::move(entries);
        menu_observer = &observer;
        ++menu_installs;
    }

    // The delays of the timers started and not yet run, in starting order.
    std::vector<std::chrono::milliseconds> started_timers() const;
    // Runs every started timer, as if its delay had passed; answers how many ran.
    int run_timers();

    // Runs `step` on the loop thread at its first wake-up, after the started callback.
    void after_start(std::function<void()> step) { steps_.push_back(std::move(step)); }

    // Windows made so far; the host owns them, so entries dangle once it frees one.
    std::vector<FakeWindow*> windows;
    std::vector<platform::Monitor> monitors_list;
    std::expected<platform::CursorPosition, std::string> cursor = platform::CursorPosition{};
    // The resource folder gets the package name appended.
    platform::StandardFolders folders;
    std::string fail_window_creation;
    // The instance id claimed, what the claim answers, and how a later start reaches this one.
    std::optional<std::string> claimed_id;
    platform::InstanceClaim claim = platform::InstanceClaim::running;
    std::function<void()> reopen;
    int wake_signals = 0;
    // The application menu as last shown, and whom to tell when an entry is chosen.
    std::vector<platform::MenuEntry> menu;
    platform::MenuObserver* menu_observer = nullptr;
    int menu_installs = 0;

  private:
    friend class FakeWakeSource;
    void signal();

    std::mutex mutex_;
    std::condition_variable wake_;
    bool pending_ = false;
    bool quit_ = false;
    std::function<void()> on_wake_;
    std::vector<std::function<void()>> steps_;
    std::vector<std::weak_ptr<FakeTimerState>> timers_;
};

}  // namespace kelto::test
