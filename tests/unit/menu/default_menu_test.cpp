/*
 * Checks the plain tree of entries that describe_menu() makes from menu items. The default menu is
 * built, described, and flattened by rows() into labels, actions and shortcut texts, which
 * expect_rows() compares with literal tables. Separators count as rows, so the tables fix the
 * grouping and order as well as the items. The last test gives describe_menu() submenus shared so
 * often that showing them in full would take billions of entries.
 */
#include "host/menu/default_menu.hpp"

#include <gtest/gtest.h>

#include "host/menu/menu_description.hpp"
#include "platform/menu.hpp"

namespace kelto::host::menu {
namespace {

using platform::MenuAction;
using Type = platform::MenuEntry::Type;

struct Row {
    std::string label;
    MenuAction action;
    std::string shortcut;  // canonical accelerator text, empty for none
};

std::vector<Row> rows(const platform::MenuEntry& submenu) {
    std::vector<Row> result;
    for (const auto& entry : submenu.children) {
        // A separator becomes a fixed row, whatever label or action its entry holds, so the tables
        // can write each one alike.
        if (entry.type == Type::separator) {
            result.push_back({"-", MenuAction::raise_event, ""});
            continue;
        }
        std::string shortcut;
        if (entry.accelerator) {
            const auto& a = *entry.accelerator;
            // The modifiers and key become one text, so control and shift with Z compare as
            // "Control+Shift+Z" and a failure prints something readable.
            shortcut = accelerator_text({.control = a.control,
                                         .shift = a.shift,
                                         .alt = a.alt,
                                         .super = a.super,
                                         .key = a.key});
        }
        result.push_back({entry.label, entry.action, shortcut});
    }
    return result;
}

void expect_rows(const platform::MenuEntry& submenu, const std::vector<Row>& expected) {
    const auto actual = rows(submenu);
    // The loop reads actual up to the expected count, so a shorter list must stop here. The
    // assertion leaves only this helper; the calling test goes on with its next submenu.
    ASSERT_EQ(actual.size(), expected.size()) << submenu.label;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i].label, expected[i].label) << submenu.label << " row " << i;
        EXPECT_EQ(actual[i].action, expected[i].action) << submenu.label << " row " << i;
        EXPECT_EQ(actual[i].shortcut, expected[i].shortcut) << submenu.label << " row " << i;
    }
}

TEST(DefaultMenu, HasTheStandardSubmenusItemsAndShortcuts) {
    auto menu = build_default_menu({.package_name = "Kelto",
                                    .app_name = "Kelto",
                                    .about = {.name = "Kelto", .version = "26.26.0"}});
    const auto description = describe_menu(*menu);
    // Refers into description, which has to live as long as the checks below.
    const auto& bar = description.entries;
    ASSERT_EQ(bar.size(), 6u);
    std::vector<std::string> titles;
    for (const auto& submenu : bar) {
        EXPECT_EQ(submenu.type, Type::submenu);
        EXPECT_TRUE(submenu.enabled);
        titles.push_back(submenu.label);
    }
    EXPECT_EQ(titles,
              (std::vector<std::string>{"Kelto", "File", "Edit", "View", "Window", "Help"}));

    expect_rows(bar[0], {{"About Kelto", MenuAction::about, ""},
                         {"-", MenuAction::raise_event, ""},
                         {"Services", MenuAction::services, ""},
                         {"-", MenuAction::raise_event, ""},
                         {"Hide Kelto", MenuAction::hide, "Control+H"},
                         {"Hide Others", MenuAction::hide_others, "Control+Alt+H"},
                         {"-", MenuAction::raise_event, ""},
                         {"Quit Kelto", MenuAction::quit, "Control+Q"}});
    expect_rows(bar[1], {{"Close Window", MenuAction::close_window, "Control+W"}});
    expect_rows(bar[2], {{"Undo", MenuAction::undo, "Control+Z"},
                         {"Redo", MenuAction::redo, "Control+Shift+Z"},
                         {"-", MenuAction::raise_event, ""},
                         {"Cut", MenuAction::cut, "Control+X"},
                         {"Copy", MenuAction::copy, "Control+C"},
                         {"Paste", MenuAction::paste, "Control+V"},
                         {"Select All", MenuAction::select_all, "Control+A"}});
    expect_rows(bar[3], {{"Toggle Full Screen", MenuAction::fullscreen, "F11"}});
    expect_rows(bar[4], {{"Minimize", MenuAction::minimize, "Control+M"},
                         {"Zoom", MenuAction::zoom, ""},
                         {"-", MenuAction::raise_event, ""},
                         {"Close Window", MenuAction::close_window, "Control+W"}});
    EXPECT_TRUE(bar[5].children.empty());

    // An assertion, because the lines after it dereference the optional.
    ASSERT_TRUE(bar[0].children[0].about);
    EXPECT_EQ(bar[0].children[0].about->name, "Kelto");
    EXPECT_EQ(bar[0].children[0].about->version, "26.26.0");
    // A field that was not given stays unset and does not turn into an empty text.
    EXPECT_EQ(bar[0].children[0].about->copyright, std::nullopt);

    // Window and Help carry their fixed ids; the others generated ones.
    EXPECT_EQ(menu->items()[4]->id(), kWindowMenuId);
    EXPECT_EQ(menu->items()[5]->id(), kHelpMenuId);
    // The first four submenus were given no fixed id. They must still have one, and it must not
    // clash with the Window menu's.
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_FALSE(menu->items()[i]->id().empty());
        EXPECT_NE(menu->items()[i]->id(), kWindowMenuId);
    }
    // No entry of the default menu raises a menu event of its own.
    for (const auto& submenu : bar) {
        for (const auto& entry : submenu.children) {
            // Separators are let through because their action says nothing. Any other entry has to
            // carry an action of its own, or choosing it would come back to the application as a
            // menu event.
            EXPECT_TRUE(entry.type == Type::separator || entry.action != MenuAction::raise_event)
                << entry.label;
            EXPECT_TRUE(entry.enabled) << entry.label;
        }
    }
}

TEST(DefaultMenu, EmptyAppNameLeavesTheBareLabels) {
    auto menu = build_default_menu({.package_name = "", .app_name = "", .about = {}});
    const auto bar = describe_menu(*menu).entries;
    // Quit is the last of the eight rows of the first submenu, hence index 7. The name follows a
    // fixed "Quit ", so an empty name leaves the trailing space.
    EXPECT_EQ(bar[0].children[7].label, "Quit ");
    EXPECT_EQ(bar[0].children[0].label, "About ");
}

TEST(MenuDescription, SharedSubmenusAreShownWithinABound) {
    auto leaf = MenuItem::make_submenu(ItemOptions{.text = "leaf"});
    ASSERT_TRUE(leaf->append(MenuItem::make_normal(ItemOptions{.text = "x"})));
    auto top = leaf;
    // Each level holds the one below it twice, so 31 submenus and one item describe a tree that
    // doubles at every step. The leaf shows 2 entries, the next level 1 + 2 x 2 = 5, then 11, and
    // after 30 levels 3 x 2^30 - 1, over three billion.
    for (int level = 0; level < 30; ++level) {
        auto next = MenuItem::make_submenu(ItemOptions{.text = "level"});
        ASSERT_TRUE(next->append(top));
        ASSERT_TRUE(next->append(top));
        top = next;
    }
    auto menu = MenuItem::make_menu();
    ASSERT_TRUE(menu->append(top));
    const auto description = describe_menu(*menu);
    std::size_t shown = 0;
    // A lambda cannot name itself, so it is handed itself as an argument in order to recurse.
    auto count = [&](const std::vector<platform::MenuEntry>& entries, auto& self) -> void {
        for (const auto& entry : entries) {
            ++shown;
            self(entry.children, self);
        }
    };
    count(description.entries, count);
    // The upper bound shows that the description is cut off in time. The lower one shows that a
    // menu too large is still shown in part and not dropped whole.
    EXPECT_LE(shown, kMaxShownEntries);
    EXPECT_GT(shown, 100u);
}

}  // namespace
}  // namespace kelto::host::menu
