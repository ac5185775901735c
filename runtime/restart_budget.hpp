#pragma once
// Whether to restart something that keeps failing. Restarts are made at once, a few per streak
// (a failure long after the previous one starts a new streak); past that, or when a restart
// failed before it got going, nothing more is restarted in the streak. Waiting does not make a
// restart safer: what kills a start kills a delayed one as well, and a process that dies while
// it is still being launched can take its launcher down with it. So the budget bounds the number
// of starts, not their pace.
#include <chrono>

namespace kelto::runtime {

class RestartBudget {
  public:
    using Clock = std::chrono::steady_clock;

    struct Policy {
        int restarts_per_streak = 5;
        // A failure this long after the previous one starts a new streak.
        std::chrono::milliseconds streak_gap{60000};
    };

    RestartBudget() = default;
    explicit RestartBudget(Policy policy) : policy_(policy) {}

    // Records a failure at `now`. `restart_got_going` is false when what failed is a restart
    // that never reached its first sign of life. True: restart now.
    bool on_failure(Clock::time_point now, bool restart_got_going);

  private:
    Policy policy_{};
    int restarts_ = 0;
    bool spent_ = false;
    bool any_failure_ = false;
    Clock::time_point last_failure_{};
};

}  // namespace kelto::runtime
