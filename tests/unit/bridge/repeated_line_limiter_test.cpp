#include "host/bridge/repeated_line_limiter.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace kelto::host::bridge {
namespace {

using namespace std::chrono_literals;

class RepeatedLineLimiterTest : public ::testing::Test {
  protected:
    RepeatedLineLimiterTest()
        : limiter_(
              std::in_place, 3, 10s, [this](std::string_view line) { lines_.emplace_back(line); },
              [this] { return now_; }) {}

    void write(int count) {
        for (int i = 0; i < count; ++i) {
            limiter_->write("dropped");
        }
    }

    std::chrono::steady_clock::time_point now_{};
    std::vector<std::string> lines_;
    std::optional<RepeatedLineLimiter> limiter_;
};

TEST_F(RepeatedLineLimiterTest, TheFirstLinesGoOutThenOneCountPerInterval) {
    write(3);
    EXPECT_EQ(lines_, std::vector<std::string>(3, "dropped"));
    // A flood within one interval writes nothing more.
    write(1000);
    now_ += 9s;
    write(500);
    EXPECT_EQ(lines_.size(), 3U);
    // The first line once the interval has passed carries the count, itself included.
    now_ += 1s;
    write(1);
    ASSERT_EQ(lines_.size(), 4U);
    EXPECT_EQ(lines_[3], "dropped (1501 times in the last 10 s; lines held back)");
    // A new count begins with the next line, after a quiet spell.
    now_ += 60s;
    write(2);
    now_ += 25s;
    write(1);
    ASSERT_EQ(lines_.size(), 5U);
    EXPECT_EQ(lines_[4], "dropped (3 times in the last 25 s; lines held back)");
}

TEST_F(RepeatedLineLimiterTest, WhatIsStillHeldIsCountedWhenTheLimiterEnds) {
    write(4);
    now_ += 2s;
    write(1);
    EXPECT_EQ(lines_.size(), 3U);
    limiter_.reset();
    ASSERT_EQ(lines_.size(), 4U);
    EXPECT_EQ(lines_[3], "dropped (2 times in the last 2 s; lines held back)");
}

TEST_F(RepeatedLineLimiterTest, NothingHeldWritesNothingAtTheEnd) {
    write(3);
    limiter_.reset();
    EXPECT_EQ(lines_.size(), 3U);
}

}  // namespace
}  // namespace kelto::host::bridge
