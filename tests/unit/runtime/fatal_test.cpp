/*
 * Checks how a fatal error is reported on stderr and ends the process with code 101. Most cases
 * are death tests: the statement runs in a child process, and its exit code and whole stderr are
 * matched against a regex. The error reaches the report by a direct call, through a boundary
 * wrapper that catches exceptions, or through the terminate handler. The last two tests run in the
 * test process itself.
 */
#include "runtime/fatal.hpp"

#include <gtest/gtest.h>
#include <pthread.h>

#include <cstdio>
#include <iostream>
#include <stdexcept>
#include <thread>

namespace kelto::runtime {
namespace {

using ::testing::ExitedWithCode;

// Death tests fork; the threadsafe style re-runs the binary so the child starts clean.
class FatalDeathTest : public ::testing::Test {
  protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(FatalDeathTest, ReportsMainThreadAndPositionThenExitsWith101) {
    // The position defaults to the place of the call in this file. Line and column are matched as
    // digits only, so edits above do not break the test, but moving the file does.
    EXPECT_EXIT(
        fatal("the context could not be built"), ExitedWithCode(101),
        "^fatal error in thread 'main' at tests/unit/runtime/fatal_test.cpp:[0-9]+:[0-9]+:\n"
        "the context could not be built\n$");
}

TEST_F(FatalDeathTest, ExplicitPositionIsReportedAsGiven) {
    EXPECT_EXIT(fatal("error while running Kelto desktop: boom", SourcePosition{"src/lib", 7, 10}),
                ExitedWithCode(101),
                "^fatal error in thread 'main' at src/lib:7:10:\n"
                "error while running Kelto desktop: boom\n$");
}

TEST_F(FatalDeathTest, NamesTheFailingThread) {
    // The worker ends the whole process. The join keeps the child's main thread waiting; without
    // it the destructor of a joinable std::thread would call std::terminate.
    EXPECT_EXIT(
        {
            std::thread worker([] {
                pthread_setname_np(pthread_self(), "kelto-context");
                fatal("no config");
            });
            worker.join();
        },
        ExitedWithCode(101), "^fatal error in thread 'kelto-context' at [^\n]+\nno config\n$");
}

TEST_F(FatalDeathTest, UnnamedThreadIsSaidToBeUnnamed) {
    EXPECT_EXIT(
        {
            std::thread worker([] {
                // On Linux a new thread inherits its creator's name, so it has to be cleared to
                // get the unnamed case.
                pthread_setname_np(pthread_self(), "");
                fatal("lost");
            });
            worker.join();
        },
        ExitedWithCode(101), "^fatal error in thread '<unnamed>' at [^\n]+\nlost\n$");
}

TEST_F(FatalDeathTest, ExitProcessFlushesBufferedOutput) {
    // stderr is unbuffered by default, so the statement gives it a 1024-byte buffer to leave text
    // pending at exit.
    EXPECT_EXIT(
        {
            std::fputs("from stdio ", stderr);
            std::setvbuf(stderr, nullptr, _IOFBF, 1024);
            std::fputs("buffered", stderr);
            std::cerr << " and stream";
            exit_process(3);
        },
        ExitedWithCode(3), "from stdio buffered and stream");
}

TEST_F(FatalDeathTest, AnExceptionEscapingABoundaryTakesTheFatalPath) {
    EXPECT_EXIT(
        call_or_die([]() -> int { throw std::runtime_error("bad state"); }), ExitedWithCode(101),
        "^fatal error in thread 'main' at tests/unit/runtime/fatal_test.cpp:[0-9]+:[0-9]+:\n"
        "uncaught exception: bad state\n$");
    // This lambda returns void and the one above int, so both kinds of callable are covered.
    EXPECT_EXIT(call_or_die([] { throw 42; }), ExitedWithCode(101),
                "\nuncaught exception of a type that is not std::exception\n$");
}

TEST_F(FatalDeathTest, TerminateHandlerReportsTheEscapedException) {
    // Nothing catches the exception in the worker, so the runtime calls std::terminate on that
    // thread. The handler is installed inside the statement and so stays out of the test process.
    EXPECT_EXIT(
        {
            install_terminate_handler();
            std::thread worker([] {
                pthread_setname_np(pthread_self(), "kelto-other");
                throw std::logic_error("escaped");
            });
            worker.join();
        },
        ExitedWithCode(101),
        "^fatal error in thread 'kelto-other' at [^\n]+\nuncaught exception: escaped\n$");
}

TEST(Fatal, CallOrDieReturnsTheResult) {
    EXPECT_EQ(call_or_die([] { return 5; }), 5);
}

TEST(Fatal, ReportDoesNotEndTheProcess) {
    ::testing::internal::CaptureStderr();
    report_fatal("only a report", SourcePosition{"host/x.cpp", 1, 2});
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "fatal error in thread 'main' at host/x.cpp:1:2:\nonly a report\n");
}

}  // namespace
}  // namespace kelto::runtime
