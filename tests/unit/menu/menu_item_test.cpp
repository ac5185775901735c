#include "host/menu/menu_item.hpp"

#include <gtest/gtest.h>

#include <set>

namespace kelto::host::menu {
namespace {

MenuItem::Ptr normal(std::string id) {
    return MenuItem::make_normal(ItemOptions{.id = std::move(id), .text = "item"});
}

std::vector<std::string> ids(const MenuItem& container) {
    std::vector<std::string> result;
    for (const auto& item : container.items()) {
        result.push_back(item->id());
    }
    return result;
}

TEST(MenuLabels, MnemonicMarksAreRemoved) {
    EXPECT_EQ(strip_mnemonics("&Copy"), "Copy");
    EXPECT_EQ(strip_mnemonics("C&lose Window"), "Close Window");
    EXPECT_EQ(strip_mnemonics("Tom && Jerry"), "Tom & Jerry");
    EXPECT_EQ(strip_mnemonics("trailing&"), "trailing");
    EXPECT_EQ(strip_mnemonics("&&&x"), "&x");
    auto item = MenuItem::make_normal(ItemOptions{.text = "Cu&t"});
    EXPECT_EQ(item->text(), "Cut");
    item->set_text("&Paste");
    EXPECT_EQ(item->text(), "Paste");
}

TEST(MenuIds, GeneratedIdsAreDistinctAndGivenIdsKept) {
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        auto item = MenuItem::make_check(ItemOptions{.text = "x"});
        EXPECT_FALSE(item->id().empty());
        EXPECT_TRUE(seen.insert(item->id()).second) << item->id();
    }
    EXPECT_EQ(normal("given")->id(), "given");
    EXPECT_NE(normal("a")->handle(), normal("a")->handle());
}

TEST(MenuItems, AppendInsertPrependAndRemoveKeepOrder) {
    auto menu = MenuItem::make_menu();
    ASSERT_TRUE(menu->append(normal("b")));
    ASSERT_TRUE(menu->prepend(normal("a")));
    ASSERT_TRUE(menu->append(normal("d")));
    ASSERT_TRUE(menu->insert(normal("c"), 2));
    EXPECT_EQ(ids(*menu), (std::vector<std::string>{"a", "b", "c", "d"}));

    auto past = menu->insert(normal("x"), 5);
    ASSERT_FALSE(past);
    EXPECT_NE(past.error().find("past the end"), std::string::npos);
    EXPECT_EQ(menu->items().size(), 4u);

    auto removed = menu->remove_at(1);
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->id(), "b");
    EXPECT_EQ(menu->remove_at(3), nullptr);
    EXPECT_TRUE(menu->remove(*menu->items().front()));
    EXPECT_FALSE(menu->remove(*removed));
    EXPECT_EQ(ids(*menu), (std::vector<std::string>{"c", "d"}));
}

TEST(MenuItems, SharedItemsChangeEverywhereAndFindSearchesSubmenus) {
    auto shared = MenuItem::make_check(ItemOptions{.id = "shared", .text = "Shared"});
    auto first = MenuItem::make_submenu(ItemOptions{.id = "first", .text = "First"});
    auto second = MenuItem::make_submenu(ItemOptions{.id = "second", .text = "Second"});
    ASSERT_TRUE(first->append(shared));
    ASSERT_TRUE(second->append(shared));
    auto menu = MenuItem::make_menu();
    ASSERT_TRUE(menu->append(first));
    ASSERT_TRUE(menu->append(second));

    shared->set_checked(true);
    EXPECT_TRUE(first->items()[0]->checked());
    EXPECT_TRUE(second->items()[0]->checked());
    EXPECT_EQ(menu->find("shared"), shared);
    EXPECT_EQ(menu->find("second"), second);
    EXPECT_EQ(menu->find("absent"), nullptr);
}

TEST(MenuItems, ContainersRefuseCyclesMenusAndNonContainers) {
    auto outer = MenuItem::make_submenu(ItemOptions{.text = "Outer"});
    auto inner = MenuItem::make_submenu(ItemOptions{.text = "Inner"});
    ASSERT_TRUE(outer->append(inner));
    EXPECT_FALSE(outer->append(outer));
    EXPECT_FALSE(inner->append(outer));  // would put outer inside itself
    EXPECT_FALSE(inner->append(MenuItem::make_menu()));
    EXPECT_FALSE(normal("leaf")->append(normal("x")));
    EXPECT_FALSE(outer->append(nullptr));
    // The same submenu twice at one level is no cycle.
    EXPECT_TRUE(outer->append(inner));
}

TEST(MenuItems, DeeplySharedSubmenusAreSearchedOnce) {
    // Each level holds the next one twice: 2^40 paths, 40 distinct submenus.
    auto bottom = MenuItem::make_submenu(ItemOptions{.text = "0"});
    auto top = bottom;
    for (int level = 1; level <= 40; ++level) {
        auto next = MenuItem::make_submenu(ItemOptions{.text = std::to_string(level)});
        ASSERT_TRUE(next->append(top));
        ASSERT_TRUE(next->append(top));
        top = next;
    }
    EXPECT_EQ(top->find("absent"), nullptr);
    EXPECT_FALSE(bottom->append(top));
}

TEST(MenuItems, EveryChangeMovesTheRevision) {
    auto item = MenuItem::make_icon(ItemOptions{.text = "Icon", .icon = NativeIcon{"Add"}});
    auto menu = MenuItem::make_menu();
    const std::vector<std::function<void()>> changes{
        [&] { item->set_text("t"); },
        [&] { item->set_enabled(false); },
        [&] { item->set_checked(true); },
        [&] { item->set_accelerator(Accelerator{.control = true, .key = "K"}); },
        [&] { item->set_icon(std::nullopt); },
        [&] { (void)menu->append(item); },
        [&] { (void)menu->remove_at(0); },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const auto before = menu_revision();
        changes[i]();
        EXPECT_NE(menu_revision(), before) << "change " << i;
    }
}

TEST(MenuItems, KindNamesRoundTrip) {
    for (auto kind : {ItemKind::menu, ItemKind::submenu, ItemKind::native, ItemKind::normal,
                      ItemKind::check, ItemKind::icon}) {
        EXPECT_EQ(item_kind_from_name(item_kind_name(kind)), kind);
    }
    EXPECT_EQ(item_kind_name(ItemKind::native), "Predefined");
    EXPECT_EQ(item_kind_from_name("menu"), std::nullopt);
}

TEST(NativeItems, NamesLabelsAndShortcuts) {
    for (const char* name : {"Separator", "Copy", "Cut", "Paste", "SelectAll", "Undo", "Redo",
                             "Minimize", "Maximize", "Fullscreen", "Hide", "HideOthers", "ShowAll",
                             "CloseWindow", "Quit", "About", "Services", "BringAllToFront"}) {
        auto item = native_item_from_name(name);
        ASSERT_TRUE(item) << name;
        EXPECT_EQ(native_item_name(*item), name);
    }
    EXPECT_EQ(native_item_from_name("copy"), std::nullopt);

    auto quit = MenuItem::make_native(NativeItem::quit, "Kelto");
    EXPECT_EQ(quit->text(), "Quit Kelto");
    EXPECT_EQ(quit->accelerator(), (Accelerator{.control = true, .key = "Q"}));
    EXPECT_EQ(MenuItem::make_native(NativeItem::close_window, "Kelto")->text(), "Close Window");
    EXPECT_EQ(MenuItem::make_native(NativeItem::copy, "Kelto", "&Duplicate")->text(), "Duplicate");
    EXPECT_EQ(native_item_accelerator(NativeItem::redo),
              (Accelerator{.control = true, .shift = true, .key = "Z"}));
    EXPECT_EQ(native_item_accelerator(NativeItem::hide_others),
              (Accelerator{.control = true, .alt = true, .key = "H"}));
    // About keeps its metadata; other kinds have none.
    auto about = MenuItem::make_native(NativeItem::about, "Kelto", std::nullopt,
                                       AboutMetadata{.name = "Kelto"});
    ASSERT_TRUE(about->about());
    EXPECT_EQ(about->about()->name, "Kelto");
    EXPECT_FALSE(MenuItem::make_native(NativeItem::copy, "Kelto", std::nullopt,
                                       AboutMetadata{.name = "Kelto"})
                     ->about());
}

}  // namespace
}  // namespace kelto::host::menu
