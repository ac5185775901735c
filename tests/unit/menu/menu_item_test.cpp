/*
 * Builds small menu trees and checks what they report: labels, ids, item order, search results,
 * nesting depth and revisions. Items come from the make_ functions as pointers that can be copied,
 * so one item can sit in several containers and a change made through one pointer shows in each of
 * them. Adding to a container can be refused, so those results are tested as true or false, and
 * the error text is read where it matters. Each test makes its own tree and shares no state with
 * the others.
 */
#include "host/menu/menu_item.hpp"

#include <gtest/gtest.h>

#include <set>

namespace kelto::host::menu {
namespace {

// Only the id differs between these items, so a test can tell them apart by id alone.
MenuItem::Ptr normal(std::string id) {
    return MenuItem::make_normal(ItemOptions{.id = std::move(id), .text = "item"});
}

// Lists direct items only and does not go into submenus. Comparing the whole vector checks count
// and order together.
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
    // A doubled mark stands for one literal "&", while a single one just disappears.
    EXPECT_EQ(strip_mnemonics("Tom && Jerry"), "Tom & Jerry");
    EXPECT_EQ(strip_mnemonics("trailing&"), "trailing");
    // Read from the left: "&&" gives "&", then "&x" gives "x", so "&x" remains.
    EXPECT_EQ(strip_mnemonics("&&&x"), "&x");
    auto item = MenuItem::make_normal(ItemOptions{.text = "Cu&t"});
    EXPECT_EQ(item->text(), "Cut");
    // The setter strips marks just as the factory does, so text() gives the plain label either
    // way.
    item->set_text("&Paste");
    EXPECT_EQ(item->text(), "Paste");
}

TEST(MenuIds, GeneratedIdsAreDistinctAndGivenIdsKept) {
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        auto item = MenuItem::make_check(ItemOptions{.text = "x"});
        EXPECT_FALSE(item->id().empty());
        // insert() reports false for an id already seen. The item goes out of scope at each turn,
        // so ids must also differ from those of items no longer held here.
        EXPECT_TRUE(seen.insert(item->id()).second) << item->id();
    }
    EXPECT_EQ(normal("given")->id(), "given");
    // Both temporaries live until the comparison ends, so these are the handles of two items that
    // exist at the same time.
    EXPECT_NE(normal("a")->handle(), normal("a")->handle());
}

TEST(MenuItems, AppendInsertPrependAndRemoveKeepOrder) {
    auto menu = MenuItem::make_menu();
    ASSERT_TRUE(menu->append(normal("b")));
    ASSERT_TRUE(menu->prepend(normal("a")));
    ASSERT_TRUE(menu->append(normal("d")));
    // The menu holds a, b, d here, so index 2 puts "c" before "d".
    ASSERT_TRUE(menu->insert(normal("c"), 2));
    EXPECT_EQ(ids(*menu), (std::vector<std::string>{"a", "b", "c", "d"}));

    // Four items end at position 4, so 5 would leave a gap. The insert is refused and the size
    // below stays 4.
    auto past = menu->insert(normal("x"), 5);
    ASSERT_FALSE(past);
    EXPECT_NE(past.error().find("past the end"), std::string::npos);
    EXPECT_EQ(menu->items().size(), 4u);

    auto removed = menu->remove_at(1);
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->id(), "b");
    // Three items are left (a, c, d), so index 3 is out of range. That gives a null pointer, not
    // an error text.
    EXPECT_EQ(menu->remove_at(3), nullptr);
    EXPECT_TRUE(menu->remove(*menu->items().front()));
    // "b" already left through remove_at, so removing it again finds nothing and changes nothing.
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

    // The checked state belongs to the item, not to its place in a menu, so one call is seen
    // through both submenus.
    shared->set_checked(true);
    EXPECT_TRUE(first->items()[0]->checked());
    EXPECT_TRUE(second->items()[0]->checked());
    // These compare pointers: find returns the very item that was added, and it matches submenus
    // themselves as well as what they hold.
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
    // A top-level menu is no item, so it cannot go into a submenu even where no cycle would arise.
    EXPECT_FALSE(inner->append(MenuItem::make_menu()));
    EXPECT_FALSE(normal("leaf")->append(normal("x")));
    EXPECT_FALSE(outer->append(nullptr));
    // The same submenu twice at one level is no cycle.
    EXPECT_TRUE(outer->append(inner));
}

TEST(MenuItems, DeeplySharedSubmenusAreSearchedOnce) {
    // Each level holds the next one twice: 2^40 paths, 40 distinct submenus.
    auto bottom = MenuItem::make_submenu(ItemOptions{.text = "0"});
    // With `bottom` as the first level, 40 more make `top` 41 deep. That is under the limit of 64,
    // so no append in the loop is refused for depth.
    auto top = bottom;
    for (int level = 1; level <= 40; ++level) {
        auto next = MenuItem::make_submenu(ItemOptions{.text = std::to_string(level)});
        ASSERT_TRUE(next->append(top));
        ASSERT_TRUE(next->append(top));
        top = next;
    }
    // The id is absent, so the search cannot stop early. Following each path would take about 2^40
    // visits and the test would not finish in practice.
    EXPECT_EQ(top->find("absent"), nullptr);
    // `bottom` lies under `top` already, so this would close a loop. The refusal must also come
    // without walking each path.
    EXPECT_FALSE(bottom->append(top));
}

TEST(MenuItems, EveryChangeMovesTheRevisionOfTheMenusHoldingIt) {
    auto item = MenuItem::make_icon(ItemOptions{.text = "Icon", .icon = NativeIcon{"Add"}});
    auto submenu = MenuItem::make_submenu(ItemOptions{.text = "Sub"});
    auto menu = MenuItem::make_menu();
    auto other = MenuItem::make_menu();
    ASSERT_TRUE(submenu->append(item));
    ASSERT_TRUE(menu->append(submenu));
    // The order counts: remove_at empties the submenu, append puts the item back, and only then
    // can remove find it. The item sits two levels below `menu`, so each change has to travel up
    // through the submenu.
    const std::vector<std::function<void()>> changes{
        [&] { item->set_text("t"); },
        [&] { item->set_enabled(false); },
        [&] { item->set_checked(true); },
        [&] { item->set_accelerator(Accelerator{.control = true, .key = "K"}); },
        [&] { item->set_icon(std::nullopt); },
        [&] { (void)submenu->remove_at(0); },
        [&] { (void)submenu->append(item); },
        [&] { (void)submenu->remove(*item); },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const auto before = menu->revision();
        const auto unrelated = other->revision();
        changes[i]();
        // Only inequality is asked for, so the revision may move by any step.
        EXPECT_NE(menu->revision(), before) << "change " << i;
        EXPECT_EQ(other->revision(), unrelated) << "change " << i;
    }
    // A menu that once held the item no longer follows it.
    const auto after = menu->revision();
    item->set_text("u");
    EXPECT_EQ(menu->revision(), after);
}

TEST(MenuItems, NestingIsRefusedPastTheDepthLimitSoDeepMenusStaySafe) {
    // Built from the top (each new submenu into the deepest) and from the bottom (the chain so
    // far into a new submenu), as a page can do with one call per level.
    auto top = MenuItem::make_menu();
    auto deepest = top;
    std::size_t refused = 0;
    std::string refusal;
    for (int level = 0; level < 100000; ++level) {
        auto next = MenuItem::make_submenu(ItemOptions{.text = "level"});
        // After a refusal `deepest` stays where it is, so each later turn tries the same full spot
        // and is refused again.
        if (auto added = deepest->append(next); added) {
            deepest = next;
        } else {
            ++refused;
            refusal = added.error();
        }
    }
    EXPECT_EQ(top->depth(), kMaxMenuDepth);
    // `top` counts as the first level, so 63 submenus fit and the other 99937 are refused.
    EXPECT_EQ(refused, 100000 - (kMaxMenuDepth - 1));
    EXPECT_EQ(refusal, "menus nest at most 64 deep; this would make 65");
    EXPECT_EQ(top->find("absent"), nullptr);

    auto bottom = MenuItem::make_submenu(ItemOptions{.text = "bottom"});
    refused = 0;
    for (int level = 0; level < 100000; ++level) {
        auto next = MenuItem::make_submenu(ItemOptions{.text = "level"});
        // Here the chain goes into the new submenu. On a refusal `next` is dropped and `bottom`
        // stays the head of the chain.
        if (next->append(bottom)) {
            bottom = next;
        } else {
            ++refused;
        }
    }
    EXPECT_EQ(bottom->depth(), kMaxMenuDepth);
    EXPECT_EQ(refused, 100000 - (kMaxMenuDepth - 1));
    EXPECT_EQ(bottom->find("absent"), nullptr);
}

TEST(MenuItems, DepthCountsEveryMenuASharedSubmenuSitsInAndShrinksOnRemoval) {
    // `shared` sits in a shallow menu and at the bottom of a chain as deep as allowed.
    auto shared = MenuItem::make_submenu(ItemOptions{.text = "shared"});
    auto shallow = MenuItem::make_menu();
    ASSERT_TRUE(shallow->append(shared));
    auto chain = shared;
    // `shared` is depth 1, so 63 links bring the chain to exactly 64.
    for (std::size_t depth = 1; depth < kMaxMenuDepth; ++depth) {
        auto next = MenuItem::make_submenu(ItemOptions{.text = "link"});
        ASSERT_TRUE(next->append(chain));
        chain = next;
    }
    EXPECT_EQ(chain->depth(), kMaxMenuDepth);
    auto inner = MenuItem::make_submenu(ItemOptions{.text = "inner"});
    // `shared` is level 64 of the chain, so `inner` would be level 65. The room left in `shallow`
    // does not help: the deepest place decides.
    EXPECT_FALSE(shared->append(inner));
    // A plain item adds no level, so it fits even at the limit and `shallow` stays at 2.
    EXPECT_TRUE(shared->append(normal("leaf")));
    EXPECT_EQ(shallow->depth(), 2u);

    // Once the chain lets go of its deepest link, there is room again.
    auto second = chain->items().front();
    // `second` is a copied pointer, so that link outlives its removal and can be taken apart
    // below.
    ASSERT_TRUE(chain->remove(*second));
    EXPECT_EQ(chain->depth(), 1u);
    ASSERT_TRUE(second->remove_at(0));
    EXPECT_EQ(second->depth(), 1u);
    EXPECT_TRUE(shared->append(inner));
    // The levels are `shallow`, `shared` and `inner`; the leaf beside `inner` does not count.
    EXPECT_EQ(shallow->depth(), 3u);
}

TEST(MenuItems, KindNamesRoundTrip) {
    for (auto kind : {ItemKind::menu, ItemKind::submenu, ItemKind::native, ItemKind::normal,
                      ItemKind::check, ItemKind::icon}) {
        EXPECT_EQ(item_kind_from_name(item_kind_name(kind)), kind);
    }
    // The name need not match the enumerator, so code that stores or sends names has to go through
    // these two functions.
    EXPECT_EQ(item_kind_name(ItemKind::native), "Predefined");
    EXPECT_EQ(item_kind_from_name("menu"), std::nullopt);
}

TEST(NativeItems, NamesLabelsAndShortcuts) {
    for (const char* name : {
             "Separator",
             "Copy",
             "Cut",
             "Paste",
             "SelectAll",
             "Undo",
             "Redo",
             "Minimize",
             "Maximize",
             "Fullscreen",
             "Hide",
             "HideOthers",
             "ShowAll",
             "CloseWindow",
             "Quit",
             "About",
             "Services",
             "BringAllToFront",
         }) {
        auto item = native_item_from_name(name);
        // The next line dereferences the optional, so an unknown name has to end the test here.
        ASSERT_TRUE(item) << name;
        EXPECT_EQ(native_item_name(*item), name);
    }
    EXPECT_EQ(native_item_from_name("copy"), std::nullopt);

    // The second argument goes into the "Quit" label but not into "Close Window" below.
    auto quit = MenuItem::make_native(NativeItem::quit, "Kelto");
    EXPECT_EQ(quit->text(), "Quit Kelto");
    EXPECT_EQ(quit->accelerator(), (Accelerator{.control = true, .key = "Q"}));
    EXPECT_EQ(MenuItem::make_native(NativeItem::close_window, "Kelto")->text(), "Close Window");
    // A given label replaces the default one, and its marks are stripped too.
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
    // The metadata passed for a copy item is dropped, so about() is empty.
    EXPECT_FALSE(MenuItem::make_native(NativeItem::copy, "Kelto", std::nullopt,
                                       AboutMetadata{.name = "Kelto"})
                     ->about());
}

}  // namespace
}  // namespace kelto::host::menu
