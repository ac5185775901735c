#include "runtime/restart_backoff.hpp"

#include <algorithm>

namespace kelto::runtime {

std::chrono::milliseconds RestartBackoff::on_failure(Clock::time_point now) {
    if (streak_ > 0 && now - last_failure_ >= policy_.streak_gap) {
        streak_ = 0;
    }
    last_failure_ = now;
    // Bounded so that the doubling below cannot overflow, however long the streak.
    streak_ = std::min(streak_ + 1, policy_.free_restarts + 32);
    const int waited = streak_ - policy_.free_restarts;
    if (waited <= 0) {
        return std::chrono::milliseconds{0};
    }
    auto delay = policy_.first_delay;
    for (int i = 1; i < waited && delay < policy_.max_delay; ++i) {
        delay *= 2;
    }
    return std::min(delay, policy_.max_delay);
}

}  // namespace kelto::runtime
