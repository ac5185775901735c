#include "host/lifecycle/event_loop.hpp"

#include "runtime/fatal.hpp"
#include "runtime/main_thread.hpp"

namespace kelto::host {

bool TaskQueue::post(Task task) {
    std::lock_guard lock(mutex_);
    if (closed_) {
        return false;
    }
    tasks_.push_back(std::move(task));
    // Signalled under the lock so that the wake-up source cannot be released in between.
    wake_->signal();
    return true;
}

std::deque<Task> TaskQueue::take() {
    std::lock_guard lock(mutex_);
    return std::exchange(tasks_, {});
}

void TaskQueue::put_back(std::deque<Task> tasks) {
    std::lock_guard lock(mutex_);
    tasks_.insert(tasks_.begin(), std::make_move_iterator(tasks.begin()),
                  std::make_move_iterator(tasks.end()));
}

void TaskQueue::close() {
    std::deque<Task> dropped;
    std::unique_ptr<platform::WakeSource> wake;
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        dropped.swap(tasks_);
        wake.swap(wake_);
    }
    // Dropped tasks may own objects whose destructors post; they run outside the lock.
}

void TaskQueue::set_wake_source(std::unique_ptr<platform::WakeSource> wake) {
    std::lock_guard lock(mutex_);
    wake_ = std::move(wake);
}

EventLoop::EventLoop(platform::MainLoop& platform) : platform_(platform) {
    if (!runtime::is_process_main_thread()) {
        runtime::fatal(
            "the event loop must be created on the main thread; call `run` from `main` on the "
            "main thread");
    }
    queue_->set_wake_source(platform_.create_wake_source([this] { drain(); }));
}

EventLoop::~EventLoop() {
    queue_->close();
}

bool EventLoop::run_on_main_thread(Task task) {
    return poster().run_on_main_thread(std::move(task));
}

void EventLoop::drain() {
    // One batch at a time: tasks posted by tasks run on the next wake-up, so a flood of posts
    // cannot starve the window system.
    auto batch = queue_->take();
    while (!batch.empty() && !exit_code_) {
        auto task = std::move(batch.front());
        batch.pop_front();
        runtime::call_or_die(task);
    }
    if (!batch.empty()) {
        // The loop is ending; keep the rest in order in front of anything posted meanwhile.
        queue_->put_back(std::move(batch));
    }
    if (on_batch_done_) {
        on_batch_done_();
    }
}

int EventLoop::run(Task on_ready, Task on_batch_done) {
    on_batch_done_ = std::move(on_batch_done);
    if (!exit_code_) {
        platform_.run_loop(std::move(on_ready));
    }
    queue_->close();
    return exit_code_.value_or(0);
}

void EventLoop::exit(int code) {
    if (exit_code_) {
        return;
    }
    exit_code_ = code;
    platform_.quit_loop();
}

}  // namespace kelto::host
