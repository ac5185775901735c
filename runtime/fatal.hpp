#pragma once
// The one path by which the program ends on an unrecoverable error: a report on standard error
// naming the thread and the source position, then the message, and exit status 101.
#include <cstdint>
#include <source_location>
#include <string_view>

namespace kelto::runtime {

inline constexpr int kFatalExitStatus = 101;

// A source position given explicitly, for reports that must name a fixed place rather than the
// caller's own line.
struct SourcePosition {
    std::string_view file;
    std::uint_least32_t line = 0;
    std::uint_least32_t column = 0;
};

[[noreturn]] void fatal(std::string_view message,
                        std::source_location where = std::source_location::current());
[[noreturn]] void fatal(std::string_view message, SourcePosition where);

// Writes the report only (used where a thread reports and another thread ends the process).
void report_fatal(std::string_view message,
                  std::source_location where = std::source_location::current());
void report_fatal(std::string_view message, SourcePosition where);

// Flushes standard streams and ends the process with this status, without running further code
// of the caller.
[[noreturn]] void exit_process(int status);

}  // namespace kelto::runtime
