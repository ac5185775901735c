/*
 * Tracks failures by streak, latching a refusal in spent_ until a quiet gap opens a new streak.
 */
#include "runtime/restart_budget.hpp"

namespace kelto::runtime {

bool RestartBudget::on_failure(Clock::time_point now, bool restart_got_going) {
    if (!any_failure_ || now - last_failure_ >= policy_.streak_gap) {
        restarts_ = 0;
        spent_ = false;
    }
    any_failure_ = true;
    // Refused failures move this too, so the gap counts from the latest failure.
    last_failure_ = now;
    if (!restart_got_going) {
        spent_ = true;
    }
    if (spent_ || restarts_ >= policy_.restarts_per_streak) {
        spent_ = true;
        return false;
    }
    ++restarts_;
    return true;
}

}  // namespace kelto::runtime
