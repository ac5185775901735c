// Start-up failures of the real `run`, before any window exists.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "src/lib.hpp"

namespace kelto::app {
namespace {

// The context is built before the thread check and its failures also exit with 101, so the message
// is matched as well. The thread's name is left open in the pattern.
TEST(StartUpDeathTest, RunOffTheMainThreadIsFatal) {
    EXPECT_EXIT(std::thread([] { run(); }).join(), testing::ExitedWithCode(101),
                "fatal error in thread '[^']*' at src/lib.cpp:[0-9]+:[0-9]+:\n"
                "the event loop must be created on the main thread");
}

// The variables are unset inside the death test's child process, which leaves the environment of
// the other tests alone.
TEST(StartUpDeathTest, AWindowSystemThatCannotStartEndsWithTheProgramsMessage) {
    EXPECT_EXIT(
        {
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            run();
        },
        testing::ExitedWithCode(101),
        "fatal error in thread 'main' at src/lib.cpp:[0-9]+:[0-9]+:\n"
        "error while running Kelto desktop: failed to initialize GTK: cannot open the display\n");
}

}  // namespace
}  // namespace kelto::app
