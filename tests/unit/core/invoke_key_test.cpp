#include "host/core/invoke_key.hpp"

#include <gtest/gtest.h>

#include "runtime/z85.hpp"

namespace kelto::host {
namespace {

TEST(InvokeKey, TwentyZ85CharactersOfSixteenFreshBytes) {
    auto first = make_invoke_key();
    auto second = make_invoke_key();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->size(), 20u);
    auto decoded = runtime::z85_decode(*first);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->size(), 16u);
    EXPECT_NE(*first, *second);
}

}  // namespace
}  // namespace kelto::host
