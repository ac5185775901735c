// The channel data queue filled by workers while the page's fetches take bodies out, across the
// wrap of its ids.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "host/channels/channel_data_queue.hpp"
#include "tests/support/run_together.hpp"

namespace kelto::host::channels {
namespace {

std::string text_of(const ChannelBody& body) {
    return std::get<outcome::Json>(body).text;
}

TEST(ChannelDataQueueThreads, ConcurrentPushesAndTakesLoseAndRepeatNothing) {
    constexpr int kThreads = 4;
    constexpr int kPerThread = 2000;
    // Starts close to the wrap, so that the ids wrap while the threads run.
    ChannelDataQueue queue(std::numeric_limits<std::uint32_t>::max() - 1000);
    std::vector<std::vector<std::uint32_t>> kept(kThreads);
    test::run_together(kThreads, [&](int t) {
        const std::string owner = "webview" + std::to_string(t);
        for (int i = 0; i < kPerThread; ++i) {
            const std::string text = std::to_string(t) + ":" + std::to_string(i);
            const auto id = queue.push(owner, outcome::Json{text});
            // Another web view's fetch leaves the body in place.
            EXPECT_FALSE(queue.take(id, "elsewhere"));
            if (i % 2 == 0) {
                // Taken at once, as a fetch that follows its script closely does.
                auto body = queue.take(id, owner);
                ASSERT_TRUE(body);
                EXPECT_EQ(text_of(*body), text);
                EXPECT_FALSE(queue.take(id, owner));
            } else {
                kept[static_cast<std::size_t>(t)].push_back(id);
            }
            (void)queue.size();
        }
    });

    std::set<std::uint32_t> ids;
    for (const auto& mine : kept) {
        ids.insert(mine.begin(), mine.end());
    }
    EXPECT_EQ(ids.size(), static_cast<std::size_t>(kThreads * kPerThread / 2));
    EXPECT_EQ(queue.size(), ids.size());
    for (int t = 0; t < kThreads; ++t) {
        for (std::size_t i = 0; i < kept[static_cast<std::size_t>(t)].size(); ++i) {
            auto body =
                queue.take(kept[static_cast<std::size_t>(t)][i], "webview" + std::to_string(t));
            ASSERT_TRUE(body);
            EXPECT_EQ(text_of(*body), std::to_string(t) + ":" + std::to_string(2 * i + 1));
        }
    }
    EXPECT_EQ(queue.size(), 0u);
}

}  // namespace
}  // namespace kelto::host::channels
