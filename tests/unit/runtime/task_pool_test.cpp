/*
 * Checks that spawned tasks run on other threads, may spawn more tasks, and end the process when
 * they throw. The first two tests wait on a condition variable for at most 30 seconds, so a stuck
 * pool fails them instead of hanging.
 */
#include "runtime/task_pool.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace kelto::runtime {
namespace {

TEST(TaskPool, RunsEveryTaskOffTheCallingThread) {
    constexpr int kTasks = 200;
    std::mutex mutex;
    std::condition_variable done;
    int finished = 0;
    int on_caller = 0;
    const auto caller = std::this_thread::get_id();

    for (int i = 0; i < kTasks; ++i) {
        spawn_task([&] {
            const bool same_thread = std::this_thread::get_id() == caller;
            const std::lock_guard lock(mutex);
            on_caller += same_thread ? 1 : 0;
            if (++finished == kTasks) {
                // Notifying under the lock keeps the waiter from returning and destroying the
                // condition variable while notify_one still runs.
                done.notify_one();
            }
        });
    }

    std::unique_lock lock(mutex);
    ASSERT_TRUE(done.wait_for(lock, std::chrono::seconds(30), [&] { return finished == kTasks; }));
    EXPECT_EQ(on_caller, 0);
}

TEST(TaskPool, TasksMaySpawnTasks) {
    std::mutex mutex;
    std::condition_variable done;
    bool inner_ran = false;
    spawn_task([&] {
        // The inner task may outlive the outer one. It refers only to the test's own locals, not
        // to anything in the outer lambda.
        spawn_task([&] {
            const std::lock_guard lock(mutex);
            inner_ran = true;
            done.notify_one();
        });
    });
    std::unique_lock lock(mutex);
    EXPECT_TRUE(done.wait_for(lock, std::chrono::seconds(30), [&] { return inner_ran; }));
}

TEST(TaskPoolDeathTest, AnExceptionInATaskEndsTheProcessNamingTheWorker) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The sleep keeps the child alive until the worker throws. The reported position lies in the
    // pool's source, where the task is called.
    EXPECT_EXIT(
        {
            spawn_task([] { throw std::runtime_error("worker gave up"); });
            std::this_thread::sleep_for(std::chrono::seconds(60));
        },
        testing::ExitedWithCode(101),
        "^fatal error in thread 'kelto-worker' at runtime/task_pool.cpp:[0-9]+:[0-9]+:\n"
        "uncaught exception: worker gave up\n$");
}

}  // namespace
}  // namespace kelto::runtime
