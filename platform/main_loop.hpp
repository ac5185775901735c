#pragma once
// The main thread's loop: running and ending it, waking it from other threads, timers on it. Main
// thread only, except where a comment says otherwise.
#include <chrono>
#include <functional>
#include <memory>

namespace kelto::platform {

// Wakes the main loop from any thread; the callback then runs on the main thread. Signals that
// arrive before the callback has run are merged into one wake-up.
class WakeSource {
  public:
    virtual ~WakeSource() = default;
    virtual void signal() = 0;
};

// Runs its callback on the main thread once a delay has passed. Main thread only; destroying it
// cancels a run still to come.
class Timer {
  public:
    virtual ~Timer() = default;
    // Runs the callback `delay` from now, unless a run is already to come: that one stands.
    virtual void start(std::chrono::milliseconds delay) = 0;
};

class MainLoop {
  public:
    virtual ~MainLoop() = default;
    // Runs the main loop until quit_loop; `on_started` runs at the loop's first wake-up.
    virtual void run_loop(std::function<void()> on_started) = 0;
    virtual void quit_loop() = 0;

    virtual std::unique_ptr<WakeSource> create_wake_source(std::function<void()> on_wake) = 0;
    virtual std::unique_ptr<Timer> create_timer(std::function<void()> on_fire) = 0;
};

}  // namespace kelto::platform
