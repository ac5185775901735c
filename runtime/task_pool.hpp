#pragma once
// The shared worker pool for asynchronous work (one worker per processor).
#include <functional>

namespace kelto::runtime {

inline constexpr const char* kWorkerThreadName = "kelto-worker";

// Runs the task on a worker thread. The pool is created on first use. An exception escaping the
// task ends the process through the fatal path, naming the worker thread.
void spawn_task(std::function<void()> task);

}  // namespace kelto::runtime
