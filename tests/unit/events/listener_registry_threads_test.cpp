// The listener registry changed by page calls on workers while emissions read it.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "host/events/listener_registry.hpp"
#include "tests/support/run_together.hpp"

namespace kelto::host::events {
namespace {

// Three writers add and remove listeners, each under its own label, while two readers query the
// same registry without any lock of the test's own. The totals at the end show that no addition or
// removal was lost.
TEST(ListenerRegistryThreads, ChangesAndEmissionsInterleaveSafely) {
    constexpr int kWriters = 3;
    constexpr int kReaders = 2;
    constexpr std::uint32_t kPerWriter = 500;
    ListenerRegistry registry;
    const std::vector<std::string> labels{"w0", "w1", "w2"};
    // Keeps the readers going: each writer lowers it once, after its last change, and the readers
    // stop when it reaches zero.
    std::atomic<int> writers_left{kWriters};
    const auto write = [&](int w) {
        const std::string label = labels[static_cast<std::size_t>(w)];
        for (std::uint32_t i = 0; i < kPerWriter; ++i) {
            // Gives each writer its own range of ids, so writer 1 uses 500 to 999. The removal
            // below names no label, so with shared ids one writer would take away another's
            // listeners.
            const auto id = static_cast<std::uint32_t>(w) * kPerWriter + i;
            registry.add(label, "tick", Listener{EventTarget::any(), id});
            registry.add(label, "tock", Listener{EventTarget::webview(label), id});
            // Every other listener goes again, from every web view.
            if (i % 2 == 1) {
                registry.remove("tick", id);
            }
        }
        writers_left.fetch_sub(1);
    };
    const auto read = [&] {
        const auto everyone = [](const EventTarget&) { return true; };
        while (writers_left.load() > 0) {
            (void)registry.any("tick", everyone);
            registry.collect("tock", labels, everyone,
                             [](const std::string&, const std::vector<std::uint32_t>& ids) {
                                 // Registered in order, so each web view's ids ascend.
                                 for (std::size_t i = 1; i < ids.size(); ++i) {
                                     // Strictly less, so a listener delivered twice fails as well
                                     // as one out of order.
                                     EXPECT_LT(ids[i - 1], ids[i]);
                                 }
                                 return true;
                             });
        }
    };
    // The first threads write, the rest read while any writer runs.
    test::run_together(kWriters + kReaders, [&](int index) {
        if (index < kWriters) {
            write(index);
        } else {
            read();
        }
    });

    std::size_t ticks = 0;
    std::size_t tocks = 0;
    const auto count = [](std::size_t& total) {
        // Captures the caller's counter itself through the reference parameter, so the returned
        // callback stays valid after count has returned.
        return [&total](const std::string&, const std::vector<std::uint32_t>& ids) {
            total += ids.size();
            return true;
        };
    };
    const auto everyone = [](const EventTarget&) { return true; };
    registry.collect("tick", labels, everyone, count(ticks));
    registry.collect("tock", labels, everyone, count(tocks));
    // Odd values of i were removed again, which leaves 3 * 500 / 2 = 750. This needs an even
    // kPerWriter: with 501, each writer would keep 251, or 753 in all, while the formula gives
    // 751.
    EXPECT_EQ(ticks, kWriters * kPerWriter / 2);
    EXPECT_EQ(tocks, kWriters * kPerWriter);
}

}  // namespace
}  // namespace kelto::host::events
