#pragma once
// The shared worker pool for asynchronous work (one worker per processor).
#include <functional>

namespace kelto::runtime {

// Runs the task on a worker thread. The pool is created on first use.
void spawn_task(std::function<void()> task);

}  // namespace kelto::runtime
