#include "tests/support/fake_platform.hpp"

namespace kelto::test {

class FakeWakeSource final : public platform::WakeSource {
  public:
    explicit FakeWakeSource(FakePlatform& platform) : platform_(platform) {}
    void signal() override { platform_.signal(); }

  private:
    FakePlatform& platform_;
};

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
        wake_.wait(lock, [&] { return pending_ || quit_; });
        if (quit_) {
            break;
        }
        pending_ = false;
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
