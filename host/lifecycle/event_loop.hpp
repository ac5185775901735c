#pragma once
// The main-thread event loop: one queue of posted tasks, one wake-up source, and the control flow
// that decides when the loop ends and with which code.
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/platform.hpp"

namespace kelto::host {

class EventLoop {
  public:
    using Task = std::function<void()>;

    // Must be made on the process's main thread; anywhere else is fatal.
    explicit EventLoop(platform::Platform& platform);
    ~EventLoop();
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;

    // Any thread. Tasks run on the main thread in posting order. False once the loop has ended:
    // the task is not run.
    bool post(Task task);
    // Runs at once on the main thread, else posts.
    bool run_on_main_thread(Task task);

    // Runs until the control flow becomes exit; returns its code. `on_ready` runs at the loop's
    // first wake-up; `on_batch_done` after each batch of posted tasks.
    int run(Task on_ready, Task on_batch_done);

    // Main thread. The loop ends once the current task returns.
    void exit(int code);
    bool exiting() const { return exit_code_.has_value(); }

  private:
    void drain();

    platform::Platform& platform_;
    std::unique_ptr<platform::WakeSource> wake_;
    Task on_batch_done_;
    std::optional<int> exit_code_;

    std::mutex mutex_;
    std::deque<Task> queue_;
    bool closed_ = false;
};

}  // namespace kelto::host
