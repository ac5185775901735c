/*
 * Checks the delay before a restart as failures follow each other. Time is passed in by the
 * caller, so the tests step a made-up clock and never sleep.
 */
#include "runtime/restart_backoff.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace kelto::runtime {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

TEST(RestartBackoff, FreeRestartsThenDoublingDelaysUpToTheCap) {
    RestartBackoff backoff;
    auto now = RestartBackoff::Clock::time_point{} + seconds(1000);
    std::vector<long> delays;
    for (int i = 0; i < 12; ++i) {
        const auto delay = backoff.on_failure(now);
        delays.push_back(static_cast<long>(delay.count()));
        // The longest step is 30.5 seconds, which still continues the streak under the default
        // settings.
        now += delay + milliseconds(500);  // the page crashes again soon after each reload
    }
    EXPECT_EQ(delays, (std::vector<long>{0, 0, 0, 1000, 2000, 4000, 8000, 16000, 30000, 30000,
                                         30000, 30000}));
}

TEST(RestartBackoff, AQuietSpellStartsANewStreak) {
    RestartBackoff backoff;
    auto now = RestartBackoff::Clock::time_point{} + seconds(1000);
    // Five failures use up the three free restarts, so the next one has a delay. After 61 quiet
    // seconds the count starts over and the delay is zero again.
    for (int i = 0; i < 5; ++i) {
        now += backoff.on_failure(now) + seconds(1);
    }
    EXPECT_GT(backoff.on_failure(now), milliseconds(0));
    now += seconds(61);
    EXPECT_EQ(backoff.on_failure(now), milliseconds(0));
}

TEST(RestartBackoff, EndlessStreaksStayAtTheCap) {
    RestartBackoff backoff({.free_restarts = 0,
                            .first_delay = milliseconds(1),
                            .max_delay = milliseconds(50),
                            .streak_gap = seconds(1)});
    auto now = RestartBackoff::Clock::time_point{} + seconds(1);
    milliseconds delay{};
    // Doubling 1 ms this many times would overflow any integer type, so the result must hold at
    // the cap.
    for (int i = 0; i < 100000; ++i) {
        delay = backoff.on_failure(now);
        now += milliseconds(10);
    }
    EXPECT_EQ(delay, milliseconds(50));
}

}  // namespace
}  // namespace kelto::runtime
