// A web view's resource table used by commands on workers and on the main thread at once.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "host/core/resource_table.hpp"
#include "tests/support/run_together.hpp"

namespace kelto::host {
namespace {

TEST(ResourceTableThreads, AddsLookupsAndRemovalsFromManyThreads) {
    constexpr int kThreads = 4;
    constexpr int kPerThread = 500;
    ResourceTable table;
    std::vector<std::vector<std::uint32_t>> kept(kThreads);
    test::run_together(kThreads, [&](int t) {
        for (int i = 0; i < kPerThread; ++i) {
            auto resource = std::make_shared<int>(t * kPerThread + i);
            auto id = table.add(resource);
            ASSERT_TRUE(id);
            ASSERT_EQ(table.get<int>(*id), resource);
            EXPECT_EQ(table.get<double>(*id), nullptr);
            // Answering the same object again finds the id it has.
            EXPECT_EQ(table.find_or_add(resource).value(), *id);
            if (i % 2 == 0) {
                EXPECT_TRUE(table.remove(*id));
                EXPECT_FALSE(table.remove(*id));
            } else {
                kept[static_cast<std::size_t>(t)].push_back(*id);
            }
            (void)table.size();
        }
    });

    EXPECT_EQ(table.size(), static_cast<std::size_t>(kThreads * kPerThread / 2));
    for (int t = 0; t < kThreads; ++t) {
        for (std::size_t i = 0; i < kept[static_cast<std::size_t>(t)].size(); ++i) {
            auto held = table.get<int>(kept[static_cast<std::size_t>(t)][i]);
            ASSERT_TRUE(held);
            EXPECT_EQ(*held, t * kPerThread + static_cast<int>(2 * i + 1));
        }
    }
    // Clearing while others look up: lookups answer the object or nothing.
    std::jthread reader([&] {
        for (const auto id : kept[0]) {
            (void)table.get<int>(id);
        }
    });
    table.clear();
    reader.join();
    EXPECT_EQ(table.size(), 0u);
}

}  // namespace
}  // namespace kelto::host
