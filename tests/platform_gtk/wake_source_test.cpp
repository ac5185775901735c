#include "platform/gtk/gtk_wake_source.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace kelto::platform::gtk {
namespace {

// Signals from another thread wake the loop blocked in its poll, round after round: a burst
// that finds a wake-up pending still leaves the next one, after the dispatch, waking the loop.
TEST(GtkWakeSource, SignalsAfterADispatchWakeTheBlockedLoopAgain) {
    std::atomic<int> dispatched = 0;
    auto wake = make_gtk_wake_source([&] { ++dispatched; });
    bool timed_out = false;
    const guint guard = g_timeout_add_seconds(
        20,
        [](gpointer flag) -> gboolean {
            *static_cast<bool*>(flag) = true;
            return G_SOURCE_CONTINUE;
        },
        &timed_out);
    int seen = 0;
    for (int round = 1; round <= 3; ++round) {
        std::thread signaller([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            for (int i = 0; i < 100; ++i) {
                wake->signal();
            }
        });
        while (dispatched == seen && !timed_out) {
            g_main_context_iteration(nullptr, TRUE);
        }
        signaller.join();
        ASSERT_FALSE(timed_out) << "round " << round << " never woke the loop";
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        seen = dispatched;
    }
    g_source_remove(guard);
}

}  // namespace
}  // namespace kelto::platform::gtk
