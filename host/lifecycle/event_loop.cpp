#include "host/lifecycle/event_loop.hpp"

#include "runtime/fatal.hpp"
#include "runtime/main_thread.hpp"

namespace kelto::host {

EventLoop::EventLoop(platform::Platform& platform) : platform_(platform) {
    if (!runtime::is_process_main_thread()) {
        runtime::fatal(
            "the event loop must be created on the main thread; call `run` from `main` on the "
            "main thread");
    }
    wake_ = platform_.create_wake_source([this] { drain(); });
}

EventLoop::~EventLoop() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    queue_.clear();
}

bool EventLoop::post(Task task) {
    std::lock_guard lock(mutex_);
    if (closed_) {
        return false;
    }
    queue_.push_back(std::move(task));
    // Signalled under the lock so that the wake-up source cannot be destroyed in between.
    wake_->signal();
    return true;
}

bool EventLoop::run_on_main_thread(Task task) {
    if (runtime::is_process_main_thread()) {
        task();
        return true;
    }
    return post(std::move(task));
}

void EventLoop::drain() {
    // Take one batch at a time so that tasks posted by tasks run on the next wake-up and a flood
    // of posts cannot starve the window system.
    std::deque<Task> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(queue_);
    }
    while (!batch.empty() && !exit_code_) {
        auto task = std::move(batch.front());
        batch.pop_front();
        task();
    }
    if (!batch.empty()) {
        // The loop is ending; keep the rest in order in front of anything posted meanwhile.
        std::lock_guard lock(mutex_);
        queue_.insert(queue_.begin(), std::make_move_iterator(batch.begin()),
                      std::make_move_iterator(batch.end()));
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
    std::lock_guard lock(mutex_);
    closed_ = true;
    queue_.clear();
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
