#include "host/core/resource_table.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace kelto::host {
namespace {

TEST(ResourceTable, FindsAnObjectByItselfWhileAnyOfItsIdsRemains) {
    ResourceTable table;
    auto object = std::make_shared<int>(7);
    const auto first = table.add(object).value();
    const auto second = table.add(object).value();
    ASSERT_NE(first, second);

    EXPECT_TRUE(table.remove(first));
    EXPECT_EQ(table.find(object), second);
    EXPECT_EQ(table.find_or_add(object).value(), second);
    EXPECT_EQ(table.size(), 1u);

    EXPECT_TRUE(table.remove(second));
    EXPECT_EQ(table.find(object), std::nullopt);
    EXPECT_EQ(table.size(), 0u);
    const auto again = table.find_or_add(object).value();
    EXPECT_EQ(table.get<int>(again), object);
    EXPECT_EQ(table.size(), 1u);
}

TEST(ResourceTable, AnObjectOfAnotherTypeAtTheSameAddressIsNotTheSame) {
    struct Pair {
        int first = 1;
        int second = 2;
    };
    ResourceTable table;
    auto pair = std::make_shared<Pair>();
    // The first member shares the pair's address.
    std::shared_ptr<int> member(pair, &pair->first);
    const auto pair_id = table.add(pair).value();
    const auto member_id = table.find_or_add(member).value();
    EXPECT_NE(pair_id, member_id);
    EXPECT_EQ(table.find_or_add(pair).value(), pair_id);
    EXPECT_EQ(table.find_or_add(member).value(), member_id);
}

TEST(ResourceTable, ClearForgetsEveryObject) {
    ResourceTable table;
    auto object = std::make_shared<int>(1);
    const auto id = table.add(object).value();
    table.clear();
    EXPECT_EQ(table.get<int>(id), nullptr);
    EXPECT_EQ(table.size(), 0u);
    const auto added = table.find_or_add(object).value();
    EXPECT_EQ(table.get<int>(added), object);
    EXPECT_EQ(table.size(), 1u);
}

}  // namespace
}  // namespace kelto::host
