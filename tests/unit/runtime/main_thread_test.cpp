/*
 * Asks from the test's own thread and from new threads which one is the process's main thread, so
 * the tests must run on the main thread.
 */
#include "runtime/main_thread.hpp"

#include <gtest/gtest.h>

#include <thread>

namespace kelto::runtime {
namespace {

TEST(MainThread, OnlyTheThreadThatStartedTheProcessIsTheMainThread) {
    EXPECT_TRUE(is_process_main_thread());
    // Starts as true, so the check below passes only if the thread wrote false.
    bool on_other = true;
    std::thread([&] { on_other = is_process_main_thread(); }).join();
    EXPECT_FALSE(on_other);
    // Asked again, each thread gets the same answer.
    EXPECT_TRUE(is_process_main_thread());
    std::thread([&] {
        on_other = is_process_main_thread();
        on_other = on_other || is_process_main_thread();
    }).join();
    EXPECT_FALSE(on_other);
}

}  // namespace
}  // namespace kelto::runtime
