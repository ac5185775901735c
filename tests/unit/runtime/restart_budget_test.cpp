/*
 * Feeds a restart budget with failures at made-up times and checks which of them may be followed
 * by a restart. No test sleeps: the time is passed in, so long gaps cost nothing.
 */
#include "runtime/restart_budget.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace kelto::runtime {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using Clock = RestartBudget::Clock;

// Moves the caller's `now` on after each failure, the last one included, so a following call
// carries on `apart` later.
std::vector<bool> failures(RestartBudget& budget, Clock::time_point& now, int count,
                           milliseconds apart, bool got_going = true) {
    std::vector<bool> restarted;
    for (int i = 0; i < count; ++i) {
        restarted.push_back(budget.on_failure(now, got_going));
        now += apart;
    }
    return restarted;
}

TEST(RestartBudget, RestartsAtOnceUpToTheBudgetThenStopsForTheStreak) {
    RestartBudget budget({.restarts_per_streak = 3, .streak_gap = seconds(60)});
    auto now = Clock::time_point{} + seconds(1000);
    EXPECT_EQ(failures(budget, now, 6, seconds(1)),
              (std::vector<bool>{true, true, true, false, false, false}));
    // Failures keep coming within the gap: the streak goes on, and so does the refusal.
    EXPECT_EQ(failures(budget, now, 3, seconds(59)), (std::vector<bool>{false, false, false}));
}

TEST(RestartBudget, AQuietSpellStartsANewStreak) {
    RestartBudget budget({.restarts_per_streak = 2, .streak_gap = seconds(60)});
    auto now = Clock::time_point{} + seconds(1000);
    EXPECT_EQ(failures(budget, now, 3, seconds(1)), (std::vector<bool>{true, true, false}));
    // The last failure was at 1002 s and `now` is 1003 s, so the next comes at 1063 s. That is 61
    // s of quiet, more than the gap of 60 s.
    now += seconds(60);
    EXPECT_EQ(failures(budget, now, 3, seconds(1)), (std::vector<bool>{true, true, false}));
}

TEST(RestartBudget, ARestartThatNeverGotGoingSpendsTheStreak) {
    RestartBudget budget;
    auto now = Clock::time_point{} + seconds(1000);
    EXPECT_TRUE(budget.on_failure(now, true));
    now += milliseconds(200);
    // One failure without getting going ends the restarts, and the next failure is refused too,
    // although that one did get going. Only the quiet 61 s later clear it.
    EXPECT_FALSE(budget.on_failure(now, false));
    now += seconds(1);
    EXPECT_FALSE(budget.on_failure(now, true));
    now += seconds(61);
    EXPECT_TRUE(budget.on_failure(now, true));
}

TEST(RestartBudget, EndlessStreaksStayRefused) {
    RestartBudget budget({.restarts_per_streak = 1, .streak_gap = seconds(1)});
    auto now = Clock::time_point{} + seconds(1);
    int restarts = 0;
    // The failures span 1000 s, far beyond the gap of 1 s, but lie 10 ms apart. The gap runs from
    // the latest failure, not from the start of the streak.
    for (int i = 0; i < 100000; ++i) {
        restarts += budget.on_failure(now, true) ? 1 : 0;
        now += milliseconds(10);
    }
    EXPECT_EQ(restarts, 1);
}

}  // namespace
}  // namespace kelto::runtime
