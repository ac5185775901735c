#pragma once
// The main-thread event loop: one queue of posted tasks, one wake-up source, and the control flow
// that decides when the loop ends and with which code.
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/main_loop.hpp"
#include "runtime/main_thread.hpp"

namespace kelto::host {

using Task = std::function<void()>;

// The queue the loop drains; shared with every poster, so that posting stays safe (and fails)
// once the loop is gone.
class TaskQueue {
  public:
    bool post(Task task);
    // Takes everything queued so far.
    std::deque<Task> take();
    // Puts unrun tasks back in front, in order.
    void put_back(std::deque<Task> tasks);
    // From now on posting fails; queued tasks are dropped and the wake-up source released.
    void close();
    void set_wake_source(std::unique_ptr<platform::WakeSource> wake);

  private:
    std::mutex mutex_;
    std::deque<Task> tasks_;
    bool closed_ = false;
    std::unique_ptr<platform::WakeSource> wake_;
};

// A copyable handle for posting from any thread, even after the loop itself is gone.
class TaskPoster {
  public:
    explicit TaskPoster(std::shared_ptr<TaskQueue> queue) : queue_(std::move(queue)) {}
    bool post(Task task) const { return queue_->post(std::move(task)); }
    // Runs at once on the main thread, else posts; on the main thread no `Task` is made.
    template <typename F>
    bool run_on_main_thread(F&& task) const {
        if (runtime::is_process_main_thread()) {
            task();
            return true;
        }
        return post(Task(std::forward<F>(task)));
    }

  private:
    std::shared_ptr<TaskQueue> queue_;
};

class EventLoop {
  public:
    // Must be made on the process's main thread; anywhere else is fatal.
    explicit EventLoop(platform::MainLoop& platform);
    ~EventLoop();
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;

    // Any thread. Tasks run on the main thread in posting order. False once the loop has ended:
    // the task is not run. An exception escaping a task ends the process (fatal report, 101).
    bool post(Task task) { return queue_->post(std::move(task)); }
    TaskPoster poster() const { return TaskPoster(queue_); }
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

    platform::MainLoop& platform_;
    std::shared_ptr<TaskQueue> queue_ = std::make_shared<TaskQueue>();
    Task on_batch_done_;
    std::optional<int> exit_code_;
};

}  // namespace kelto::host
