/*
 * Checks the queue that carries tasks from other threads to the main thread. Each loop sits on a
 * fake platform; work is mostly started from an after_start callback, tasks then run inside run,
 * and exit ends it with the code that run returns. Other tests post once the loop has ended or
 * been destroyed, where the task has to be refused. The death tests cover two misuses that end the
 * process with status 101.
 */
#include "host/lifecycle/event_loop.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "tests/support/fake_platform.hpp"

namespace kelto::host {
namespace {

TEST(EventLoop, RunsTasksFromWorkerThreadsOnTheMainThreadInPostingOrder) {
    test::FakePlatform platform;
    EventLoop loop(platform);
    const auto main_thread = std::this_thread::get_id();
    constexpr int kThreads = 4;
    constexpr int kPerThread = 500;
    // Neither this nor all_on_main is locked: only the posted tasks write them, and those are
    // expected to run one after another on the main thread. The workers themselves do nothing but
    // post.
    std::vector<std::vector<int>> seen(kThreads);
    std::atomic<int> done{0};
    bool all_on_main = true;

    std::vector<std::thread> workers;
    platform.after_start([&] {
        for (int t = 0; t < kThreads; ++t) {
            workers.emplace_back([&, t] {
                for (int i = 0; i < kPerThread; ++i) {
                    ASSERT_TRUE(loop.post([&, t, i] {
                        all_on_main = all_on_main && std::this_thread::get_id() == main_thread;
                        seen[static_cast<std::size_t>(t)].push_back(i);
                        // The last of the 4 * 500 = 2000 tasks ends the loop. Ending it sooner
                        // would leave tasks unrun and the counts below short.
                        if (++done == kThreads * kPerThread) {
                            loop.exit(7);
                        }
                    }));
                }
            });
        }
    });
    EXPECT_EQ(loop.run([] {}, nullptr), 7);
    // Joined before the checks, because an ASSERT that returns early would destroy threads still
    // joinable, which terminates the process.
    for (auto& worker : workers) {
        worker.join();
    }
    EXPECT_TRUE(all_on_main);
    // Order is claimed for each thread's own tasks only; those of different threads may interleave
    // in any way.
    for (const auto& per_thread : seen) {
        ASSERT_EQ(per_thread.size(), static_cast<std::size_t>(kPerThread));
        EXPECT_TRUE(std::ranges::is_sorted(per_thread));
    }
}

TEST(EventLoop, PostingAfterTheLoopHasEndedFailsAndDropsTheTask) {
    test::FakePlatform platform;
    EventLoop loop(platform);
    bool ran_late_task = false;
    platform.after_start([&] {
        loop.post([&] { loop.exit(0); });
        // Queued behind the exit: never run.
        loop.post([&] { ran_late_task = true; });
    });
    EXPECT_EQ(loop.run([] {}, nullptr), 0);
    EXPECT_FALSE(loop.post([&] { ran_late_task = true; }));
    EXPECT_FALSE(ran_late_task);
}

TEST(EventLoop, APosterOutlivingTheLoopFailsInsteadOfTouchingIt) {
    std::optional<TaskPoster> poster;
    {
        // The block destroys the loop and then the platform, so the poster is left with nothing
        // behind it.
        test::FakePlatform platform;
        EventLoop loop(platform);
        poster = loop.poster();
        // A task is accepted even before run has been called.
        EXPECT_TRUE(poster->post([] {}));
    }
    bool ran = false;
    EXPECT_FALSE(poster->post([&] { ran = true; }));
    EXPECT_FALSE(ran);
}

TEST(EventLoop, FirstExitCodeWins) {
    test::FakePlatform platform;
    EventLoop loop(platform);
    platform.after_start([&] {
        loop.exit(3);
        loop.exit(0);
    });
    EXPECT_EQ(loop.run([] {}, nullptr), 3);
}

TEST(EventLoopDeathTest, AnExceptionInAPostedTaskEndsTheProcessNamingTheMainThread) {
    // Makes the death test's child run the test binary afresh rather than go on from a fork, which
    // matters for a statement that starts threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            test::FakePlatform platform;
            EventLoop loop(platform);
            platform.after_start([&] {
                // The worker only posts and is joined at once; the exception is thrown later, when
                // the loop runs the task, so the message names 'main' and not the worker.
                std::thread([&] {
                    loop.post([] { throw std::out_of_range("no such window"); });
                }).join();
            });
            loop.run([] {}, nullptr);
        },
        testing::ExitedWithCode(101),
        "^fatal error in thread 'main' at host/lifecycle/event_loop.cpp:[0-9]+:[0-9]+:\n"
        "uncaught exception: no such window\n$");
}

TEST(EventLoopDeathTest, CreatingTheLoopOffTheMainThreadIsFatal) {
    EXPECT_EXIT(
        {
            std::thread other([] {
                // Built on the second thread along with the loop, so the loop's constructor is
                // called away from the main thread.
                test::FakePlatform platform;
                EventLoop loop(platform);
            });
            other.join();
        },
        testing::ExitedWithCode(101), "event loop must be created on the main thread");
}

}  // namespace
}  // namespace kelto::host
