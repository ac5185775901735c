#pragma once
// How long to wait before restarting something that keeps failing: the first few failures of a
// streak restart at once, later ones wait twice as long each time, up to a cap. A streak ends
// once the thing has stayed up for a while.
#include <chrono>

namespace kelto::runtime {

class RestartBackoff {
  public:
    using Clock = std::chrono::steady_clock;

    struct Policy {
        int free_restarts = 3;
        std::chrono::milliseconds first_delay{1000};
        std::chrono::milliseconds max_delay{30000};
        // A failure this long after the previous one starts a new streak.
        std::chrono::milliseconds streak_gap{60000};
    };

    RestartBackoff() = default;
    explicit RestartBackoff(Policy policy) : policy_(policy) {}

    // Records a failure at `now`; returns the wait before the restart.
    std::chrono::milliseconds on_failure(Clock::time_point now);

  private:
    Policy policy_{};
    int streak_ = 0;
    Clock::time_point last_failure_{};
};

}  // namespace kelto::runtime
