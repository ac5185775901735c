#pragma once
// The one path by which the program ends on an unrecoverable error: a report on standard error
// naming the thread and the source position, then the message, and exit status 101.
#include <cstdint>
#include <exception>
#include <source_location>
#include <string_view>
#include <utility>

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

// Ends the process through the fatal path for an exception that nothing caught; the message names
// the exception's type or text.
[[noreturn]] void fatal_uncaught(const std::exception_ptr& error,
                                 std::source_location where = std::source_location::current());

// Runs `work` at a boundary the exception must not cross (a worker-pool task, a callback from C
// code, a task of the main loop): an escaping exception ends the process with the fatal report
// instead of libstdc++'s abort.
template <typename Work>
decltype(auto) call_or_die(Work&& work,
                           std::source_location where = std::source_location::current()) noexcept {
    try {
        return std::forward<Work>(work)();
    } catch (...) {
        fatal_uncaught(std::current_exception(), where);
    }
}

// Routes std::terminate (an exception escaping a thread or a noexcept function anywhere) to the
// fatal report. Process-wide; installed once by the program's start-up.
void install_terminate_handler();

// Flushes standard streams and ends the process with this status, without running further code
// of the caller.
[[noreturn]] void exit_process(int status);

}  // namespace kelto::runtime
