#include "runtime/fatal.hpp"

#include <pthread.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

#include "runtime/main_thread.hpp"

namespace kelto::runtime {
namespace {

std::string current_thread_name() {
    if (is_process_main_thread()) {
        return "main";
    }
    // Linux limits thread names to 15 bytes plus the terminator.
    std::array<char, 16> name{};
    if (pthread_getname_np(pthread_self(), name.data(), name.size()) != 0 || name[0] == '\0') {
        return "<unnamed>";
    }
    return name.data();
}

// The report names source files from the project root. They are compiled with absolute paths, or
// with paths relative to a build folder inside the project when a compiler cache rewrites them.
std::string_view relative_to_project(std::string_view file) {
#ifdef KELTO_SOURCE_ROOT
    constexpr std::string_view kRoot = KELTO_SOURCE_ROOT "/";
    if (file.starts_with(kRoot)) {
        file.remove_prefix(kRoot.size());
    }
#endif
    // Compiler caches and packagers may compile with paths relative to a build folder inside the
    // source tree ("../src/lib.cpp"); the report names the file from the project's root either way.
    while (file.starts_with("../") || file.starts_with("./")) {
        file.remove_prefix(file.find('/') + 1);
    }
    return file;
}

std::string describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return std::string("uncaught exception: ") + e.what();
    } catch (...) {
        return "uncaught exception of a type that is not std::exception";
    }
}

[[noreturn]] void on_terminate() {
    if (auto error = std::current_exception()) {
        fatal(describe(error));
    }
    fatal("std::terminate called without an active exception");
}

}  // namespace

void report_fatal(std::string_view message, SourcePosition where) {
    std::string report = "fatal error in thread '" + current_thread_name() + "' at " +
                         std::string(relative_to_project(where.file)) + ":" +
                         std::to_string(where.line) + ":" + std::to_string(where.column) + ":\n" +
                         std::string(message) + "\n";
    // One write, so reports from two threads do not interleave line by line.
    std::cout.flush();
    std::fwrite(report.data(), 1, report.size(), stderr);
    std::fflush(stderr);
}

void report_fatal(std::string_view message, std::source_location where) {
    report_fatal(message, SourcePosition{where.file_name(), where.line(), where.column()});
}

void fatal(std::string_view message, SourcePosition where) {
    report_fatal(message, where);
    exit_process(kFatalExitStatus);
}

void fatal(std::string_view message, std::source_location where) {
    report_fatal(message, where);
    exit_process(kFatalExitStatus);
}

void fatal_uncaught(const std::exception_ptr& error, std::source_location where) {
    fatal(error ? describe(error) : std::string("uncaught exception"), where);
}

void install_terminate_handler() {
    std::set_terminate(on_terminate);
}

void exit_process(int status) {
    // _Exit skips destructors and atexit handlers (other threads may still be running), so the
    // buffered output is pushed out by hand first.
    std::cout.flush();
    std::cerr.flush();
    std::clog.flush();
    std::fflush(nullptr);
    std::_Exit(status);
}

}  // namespace kelto::runtime
