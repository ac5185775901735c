/*
 * Checks that random bytes fill a whole buffer, that an empty one succeeds, and that single values
 * vary. The checks rest on chance, with limits that make a false failure extremely unlikely.
 */
#include "runtime/entropy.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace kelto::runtime {
namespace {

TEST(Entropy, FillsABufferLargerThanOneRequest) {
    // 1000 bytes take four getentropy calls; every 256-byte stretch must have been written.
    std::vector<std::uint8_t> bytes(1000, 0);
    ASSERT_TRUE(fill_random(bytes).has_value());
    for (std::size_t start = 0; start < bytes.size(); start += 256) {
        // The last stretch is shorter: it starts at 768 and has 232 bytes.
        const auto end =
            bytes.begin() + static_cast<std::ptrdiff_t>(std::min(start + 256, bytes.size()));
        EXPECT_TRUE(std::any_of(bytes.begin() + static_cast<std::ptrdiff_t>(start), end,
                                [](std::uint8_t b) { return b != 0; }))
            << "chunk at " << start;
    }
}

TEST(Entropy, EmptyBufferSucceeds) {
    EXPECT_TRUE(fill_random({}).has_value());
}

TEST(Entropy, RandomValuesDiffer) {
    std::set<std::uint32_t> values;
    for (int i = 0; i < 16; ++i) {
        const auto value = random_u32();
        ASSERT_TRUE(value.has_value()) << value.error().message();
        values.insert(*value);
    }
    // Passes with at least 15 distinct values out of 16, so one chance repeat is tolerated.
    EXPECT_GT(values.size(), 14u);
}

}  // namespace
}  // namespace kelto::runtime
