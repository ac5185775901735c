/*
 * Samples the delay of the main loop from a detached thread. The thread posts tasks stamped with
 * their posting time, each task raises a shared maximum when it runs, and the thread writes that
 * maximum out and resets it.
 */
#include "tests/e2e/test_host/loop_probe.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

namespace kelto::test {
namespace {

using Clock = std::chrono::steady_clock;

// Held by shared pointer because both the probe thread and tasks still in the queue use it. It is
// atomic because the tasks raise the value while the probe thread resets it.
struct ProbeState {
    // Microseconds; the longest wait seen since the last line.
    std::atomic<long long> longest_wait{0};
};

}  // namespace

// If the file cannot be opened, a message goes to standard error and no probe starts.
void start_loop_probe(host::Application& app, const std::string& path) {
    std::FILE* out = std::fopen(path.c_str(), "a");
    if (out == nullptr) {
        std::fprintf(stderr, "kelto_test_host: cannot open %s\n", path.c_str());
        return;
    }
    auto state = std::make_shared<ProbeState>();
    auto poster = app.loop().poster();
    std::thread([out, state, poster] {
        auto window_start = Clock::now();
        while (true) {
            const auto posted = Clock::now();
            // A task that waits long is still waiting when the next ones are posted; each
            // reports its own wait, so the longest is seen once it runs.
            const bool queued = poster.post([state, posted] {
                const auto wait =
                    std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - posted)
                        .count();
                long long seen = state->longest_wait.load();
                // Raises the maximum without losing a larger one. With 300 stored and a wait of
                // 500, the exchange succeeds only if 300 is still there; otherwise `seen` is
                // reloaded, and a new value of 700 ends the loop.
                while (wait > seen && !state->longest_wait.compare_exchange_weak(seen, wait)) {
                }
            });
            // A refused post ends the probe thread.
            if (!queued) {
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (Clock::now() - window_start >= std::chrono::milliseconds(100)) {
                window_start = Clock::now();
                const auto unix_ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                                         std::chrono::system_clock::now().time_since_epoch())
                                         .count();
                // Reading and resetting in one exchange keeps a wait recorded in between from
                // being lost. A maximum of 2500 microseconds is written as 2.500.
                std::fprintf(out, "%lld %.3f\n", static_cast<long long>(unix_ms),
                             static_cast<double>(state->longest_wait.exchange(0)) / 1000.0);
                std::fflush(out);
            }
        }
    }).detach();
}

}  // namespace kelto::test
