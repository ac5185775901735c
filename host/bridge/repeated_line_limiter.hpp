#pragma once
// Keeps a line that a page can cause at will from flooding standard error: the first lines go out
// as they come, later ones are counted and summed up in one line per interval.
#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace kelto::host::bridge {

class RepeatedLineLimiter {
  public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    using LineSink = std::function<void(std::string_view line)>;

    // The first `burst` lines are written as they come. After that, lines are held back and
    // counted; the first line to come once `interval` has passed since the count began is
    // written with the count, and so is the count still held when the limiter ends.
    RepeatedLineLimiter(std::size_t burst, std::chrono::seconds interval, LineSink sink,
                        Clock clock = std::chrono::steady_clock::now);
    ~RepeatedLineLimiter();
    RepeatedLineLimiter(const RepeatedLineLimiter&) = delete;
    RepeatedLineLimiter& operator=(const RepeatedLineLimiter&) = delete;

    // Any thread.
    void write(std::string_view line);

  private:
    void write_summary(std::chrono::steady_clock::time_point now);

    std::size_t burst_;
    std::chrono::seconds interval_;
    LineSink sink_;
    Clock clock_;
    std::mutex mutex_;
    std::size_t written_ = 0;
    std::size_t held_ = 0;
    std::string last_held_;
    std::chrono::steady_clock::time_point counting_since_;
};

}  // namespace kelto::host::bridge
