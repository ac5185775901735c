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
#include "tests/support/fake_window.hpp"

namespace kelto::test {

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
