/*
 * Passes the first lines straight to the sink, then holds later ones back and sums them up.
 * Nothing resets written_, so the burst is granted once per limiter. No timer runs: a due summary
 * waits for the next write or the destructor.
 */
#include "host/bridge/repeated_line_limiter.hpp"

namespace kelto::host::bridge {

RepeatedLineLimiter::RepeatedLineLimiter(std::size_t burst, std::chrono::seconds interval,
                                         LineSink sink, Clock clock)
    : burst_(burst), interval_(interval), sink_(std::move(sink)), clock_(std::move(clock)) {}

RepeatedLineLimiter::~RepeatedLineLimiter() {
    if (held_ != 0) {
        write_summary(clock_());
    }
}

void RepeatedLineLimiter::write(std::string_view line) {
    std::lock_guard lock(mutex_);
    if (written_ < burst_) {
        ++written_;
        sink_(line);
        return;
    }
    const auto now = clock_();
    // The interval runs from the first line held since the last summary, so quiet time before it
    // is not counted.
    if (held_ == 0) {
        counting_since_ = now;
    }
    ++held_;
    last_held_ = line;
    if (now - counting_since_ >= interval_) {
        write_summary(now);
    }
}

void RepeatedLineLimiter::write_summary(std::chrono::steady_clock::time_point now) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now - counting_since_);
    sink_(last_held_ + " (" + std::to_string(held_) + (held_ == 1 ? " time" : " times") +
          " in the last " + std::to_string(seconds.count()) + " s; lines held back)");
    held_ = 0;
    last_held_.clear();
}

}  // namespace kelto::host::bridge
