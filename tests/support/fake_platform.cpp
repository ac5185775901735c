/*
 * Runs a host without a window system: run_loop calls the started callback, then the queued steps,
 * then sleeps until a wake signal or quit. Signals may come from other threads, so the mutex
 * guards the pending flag and the condition variable carries the wake-up. Timers do not fire by
 * themselves; run_timers fires them when the test asks. The timer object owns its shared state and
 * the platform only watches it, so a dropped timer no longer runs.
 */
#include "tests/support/fake_platform.hpp"

namespace kelto::test {

class FakeWakeSource final : public platform::WakeSource {
  public:
    explicit FakeWakeSource(FakePlatform& platform) : platform_(platform) {}
    void signal() override { platform_.signal(); }

  private:
    FakePlatform& platform_;
};

class FakeTimer final : public platform::Timer {
  public:
    explicit FakeTimer(std::shared_ptr<FakeTimerState> state) : state_(std::move(state)) {}
    void start(std::chrono::milliseconds delay) override {
        // A second start while one is outstanding keeps the first delay: 50 ms and then 10 ms
        // stays 50 ms.
        if (!state_->started) {
            state_->started = delay;
        }
    }

  private:
    std::shared_ptr<FakeTimerState> state_;
};

std::unique_ptr<platform::Timer> FakePlatform::create_timer(std::function<void()> on_fire) {
    auto state = std::make_shared<FakeTimerState>(FakeTimerState{.on_fire = std::move(on_fire)});
    timers_.push_back(state);
    return std::make_unique<FakeTimer>(std::move(state));
}

std::vector<std::chrono::milliseconds> FakePlatform::started_timers() const {
    std::vector<std::chrono::milliseconds> delays;
    for (const auto& timer : timers_) {
        if (auto state = timer.lock(); state && state->started) {
            delays.push_back(*state->started);
        }
    }
    return delays;
}

int FakePlatform::run_timers() {
    int ran = 0;
    // Indexed, with the size read anew each round, because a callback may add a timer and
    // reallocate the vector; one added and started there runs in this same pass.
    for (std::size_t i = 0; i < timers_.size(); ++i) {
        // Locked one at a time: a timer may be made or dropped by another's callback.
        auto state = timers_[i].lock();
        if (state && state->started) {
            // Cleared before the callback, so that a restart made inside it is kept.
            state->started.reset();
            state->on_fire();
            ++ran;
        }
    }
    return ran;
}

void FakePlatform::signal() {
    std::lock_guard lock(mutex_);
    pending_ = true;
    ++wake_signals;
    wake_.notify_one();
}

void FakePlatform::run_loop(std::function<void()> on_started) {
    on_started();
    for (auto& step : steps_) {
        if (quit_) {
            break;
        }
        step();
    }
    std::unique_lock lock(mutex_);
    while (!quit_) {
        // The flag keeps a signal that came before the wait, and several signals before a wake-up
        // merge into one callback.
        wake_.wait(lock, [&] { return pending_ || quit_; });
        if (quit_) {
            break;
        }
        pending_ = false;
        // The callback may signal or quit, and both take this mutex, so holding it would deadlock.
        lock.unlock();
        if (on_wake_) {
            on_wake_();
        }
        lock.lock();
    }
}

void FakePlatform::quit_loop() {
    std::lock_guard lock(mutex_);
    quit_ = true;
    wake_.notify_one();
}

std::unique_ptr<platform::WakeSource> FakePlatform::create_wake_source(
    std::function<void()> on_wake) {
    on_wake_ = std::move(on_wake);
    return std::make_unique<FakeWakeSource>(*this);
}

std::expected<std::unique_ptr<platform::Window>, std::string> FakePlatform::create_window(
    const platform::WindowSpec& window, const platform::WebViewSpec& webview,
    platform::WindowObserver& window_observer, platform::WebViewObserver& webview_observer) {
    if (!fail_window_creation.empty()) {
        return std::unexpected(fail_window_creation);
    }
    auto created = std::make_unique<FakeWindow>(window, webview, window_observer, webview_observer);
    windows.push_back(created.get());
    return created;
}

}  // namespace kelto::test
