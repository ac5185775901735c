/*
 * Compares the built access list with two hand-written tables, one of granted commands and one of
 * commands that are known but not granted. The first test checks only the size of the tables; the
 * others share one list through the fixture and look at its resolved grants, its family manifests
 * and its default sets in turn. A command that is added, removed or moved between granted and not
 * granted therefore needs a change in the tables, and often in the stated counts too.
 */
#include "src/access_list.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/built_access_list.hpp"

namespace kelto::app {
namespace {

using host::acl::AccessList;
using host::acl::Grant;
using host::acl::GrantMap;
using host::acl::LocalContext;

using CommandTable = std::map<std::string, std::vector<std::string>>;

// The commands local pages in the main window may call, family by family.
const CommandTable kGranted = {
    {"app",
     {
         "bundle_type",
         "identifier",
         "name",
         "register_listener",  // granted; answers "Command ... not found" on this platform
         "remove_listener",    // granted; answers "Command ... not found" on this platform
         "supports_multiple_windows",
         "shell_version",
         "version",
     }},
    {"event",
     {
         "emit",
         "emit_to",
         "listen",
         "unlisten",
     }},
    {"image",
     {
         "from_bytes",
         "from_path",
         "new",
         "rgba",
         "size",
     }},
    {"menu",
     {
         "append",
         "create_default",
         "get",
         "insert",
         "is_checked",
         "is_enabled",
         "items",
         "new",
         "popup",
         "prepend",
         "remove",
         "remove_at",
         "set_accelerator",
         "set_as_app_menu",
         "set_as_help_menu_for_nsapp",
         "set_as_window_menu",
         "set_as_windows_menu_for_nsapp",
         "set_checked",
         "set_enabled",
         "set_icon",
         "set_text",
         "text",
     }},
    {"path",
     {
         "basename",
         "dirname",
         "extname",
         "is_absolute",
         "join",
         "normalize",
         "resolve",
         "resolve_directory",
     }},
    {"resources",
     {
         "close",
     }},
    {"tray",
     {
         "get_by_id",
         "new",
         "remove_by_id",
         "set_icon",
         "set_icon_as_template",
         "set_icon_with_as_template",
         "set_menu",
         "set_show_menu_on_left_click",
         "set_temp_dir_path",
         "set_title",
         "set_tooltip",
         "set_visible",
     }},
    {"webview",
     {
         "get_all_webviews",
         "internal_toggle_devtools",  // granted; answers "Command ... not found" on this platform
         "webview_position",
         "webview_size",
     }},
    {"window",
     {
         "activity_name",  // granted; answers "Command ... not found" on this platform
         "available_monitors",
         "current_monitor",
         "cursor_position",
         "get_all_windows",
         "inner_position",
         "inner_size",
         "internal_toggle_maximize",
         "is_always_on_top",
         "is_closable",
         "is_decorated",
         "is_enabled",
         "is_focused",
         "is_fullscreen",
         "is_maximizable",
         "is_maximized",
         "is_minimizable",
         "is_minimized",
         "is_resizable",
         "is_visible",
         "monitor_from_point",
         "outer_position",
         "outer_size",
         "primary_monitor",
         "scale_factor",
         "scene_identifier",  // granted; answers "Command ... not found" on this platform
         "theme",
         "title",
     }},
};

// Commands the families know but no page is granted.
const CommandTable kNotGranted = {
    {"app",
     {
         "app_hide",
         "app_show",
         "default_window_icon",
         "fetch_data_store_identifiers",
         "remove_data_store",
         "set_app_theme",
         "set_dock_visibility",
     }},
    {"webview",
     {
         "clear_all_browsing_data",
         "create_webview",
         "create_webview_window",
         "print",
         "reparent",
         "set_webview_auto_resize",
         "set_webview_background_color",
         "set_webview_focus",
         "set_webview_position",
         "set_webview_size",
         "set_webview_zoom",
         "webview_close",
         "webview_hide",
         "webview_show",
     }},
    {"window",
     {
         "center",
         "close",
         "create",
         "destroy",
         "hide",
         "maximize",
         "minimize",
         "request_user_attention",
         "set_always_on_bottom",
         "set_always_on_top",
         "set_background_color",
         "set_badge_count",
         "set_badge_label",
         "set_closable",
         "set_content_protected",
         "set_cursor_grab",
         "set_cursor_icon",
         "set_cursor_position",
         "set_cursor_visible",
         "set_decorations",
         "set_effects",
         "set_enabled",
         "set_focus",
         "set_focusable",
         "set_fullscreen",
         "set_icon",
         "set_ignore_cursor_events",
         "set_max_size",
         "set_maximizable",
         "set_min_size",
         "set_minimizable",
         "set_overlay_icon",
         "set_position",
         "set_progress_bar",
         "set_resizable",
         "set_shadow",
         "set_simple_fullscreen",
         "set_size",
         "set_size_constraints",
         "set_skip_taskbar",
         "set_theme",
         "set_title",
         "set_title_bar_style",
         "set_visible_on_all_workspaces",
         "show",
         "start_dragging",
         "start_resize_dragging",
         "toggle_maximize",
         "unmaximize",
         "unminimize",
     }},
};

// Adds up the row lengths without removing duplicates, so a name entered twice in a row counts
// twice and upsets the stated totals.
std::size_t count(const CommandTable& table) {
    std::size_t commands = 0;
    for (const auto& [family, names] : table) {
        commands += names.size();
    }
    return commands;
}

// The counts the access list's description states, checked once against the tables above so that
// a name lost or doubled in copying shows; every other count is derived from the tables.
TEST(AccessListTables, HoldTheStatedNumberOfCommands) {
    EXPECT_EQ(count(kGranted), 92u);
    // The second table holds 71 commands: 7 for app, 14 for webview and 50 for window; 92 + 71 =
    // 163. Moving a command from one table to the other changes the first count but not this sum.
    EXPECT_EQ(count(kGranted) + count(kNotGranted), 163u);
}

// Turns a command name into the form used in permission identifiers: "set_icon_as_template"
// becomes "set-icon-as-template". It works on its own copy, so the caller keeps the underscored
// name, which the permissions' command lists still use.
std::string dashed(std::string command) {
    for (char& c : command) {
        if (c == '_') {
            c = '-';
        }
    }
    return command;
}

// Fetches the list once for the whole suite. A list that failed to build is reported with its
// error text instead of being dereferenced.
class AccessListTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        const auto& built = test::built_access_list();
        ASSERT_TRUE(built.has_value()) << built.error();
        // Points into the static result held by built_access_list(), which lives until the program
        // exits, so nothing is copied or freed here.
        list_ = &*built;
    }
    static const AccessList* list_;
};
const AccessList* AccessListTest::list_ = nullptr;

TEST_F(AccessListTest, ResolvedListGrantsExactlyTheTableToLocalMainWindowPages) {
    // Each granted command is expected to carry exactly this one grant: local pages, the window
    // pattern "main", no webview patterns and no scope.
    const Grant expected_grant{.context = LocalContext{},
                               .window_patterns = {"main"},
                               .webview_patterns = {},
                               .scope = std::nullopt};
    GrantMap expected;
    for (const auto& [family, commands] : kGranted) {
        for (const auto& command : commands) {
            // The family is part of the key, so equal command names stay apart:
            // "plugin:menu|set_icon" and "plugin:tray|set_icon" are two entries.
            expected["plugin:" + family + "|" + command] = {expected_grant};
        }
    }
    // A name doubled within a family would collapse into one map key, so the sizes agree only if
    // the table has no duplicates.
    ASSERT_EQ(expected.size(), count(kGranted));
    // Comparing whole maps catches both directions: a command missing from the list, and one
    // granted there but absent from the table.
    EXPECT_EQ(list_->resolved.allowed, expected);
    EXPECT_TRUE(list_->resolved.denied.empty());
    EXPECT_FALSE(list_->resolved.has_app_manifest);
}

TEST_F(AccessListTest, FamilyManifestsHoldAnAllowAndADenyPermissionPerCommand) {
    std::size_t commands = 0;
    std::size_t permissions = 0;
    // The app, webview and window families stand in both tables, so their manifests are visited
    // twice, each time for other commands. For app that makes 8 + 7 = 15 commands.
    for (const auto& table : {kGranted, kNotGranted}) {
        for (const auto& [family, names] : table) {
            const auto manifest = list_->manifests.find("core:" + family);
            ASSERT_NE(manifest, list_->manifests.end()) << family;
            for (const auto& command : names) {
                ++commands;
                // Only the identifier is dashed: "allow-bundle-type" must allow exactly
                // "bundle_type", and its deny twin must deny exactly that.
                const auto allow = manifest->second.permissions.find("allow-" + dashed(command));
                const auto deny = manifest->second.permissions.find("deny-" + dashed(command));
                ASSERT_NE(allow, manifest->second.permissions.end()) << family << " " << command;
                ASSERT_NE(deny, manifest->second.permissions.end()) << family << " " << command;
                EXPECT_EQ(allow->second.allow, std::vector<std::string>{command});
                EXPECT_TRUE(allow->second.deny.empty());
                EXPECT_TRUE(deny->second.allow.empty());
                EXPECT_EQ(deny->second.deny, std::vector<std::string>{command});
            }
        }
    }
    // Walks every manifest, including those the tables do not name, so that a stray permission
    // raises the sum.
    for (const auto& [name, manifest] : list_->manifests) {
        permissions += manifest.permissions.size();
        EXPECT_TRUE(manifest.permission_sets.empty()) << name;
    }
    // Two permissions for each command, and none beside them.
    EXPECT_EQ(permissions, 2 * commands);
    // One manifest for each of the nine families in kGranted, plus "core" itself.
    EXPECT_EQ(list_->manifests.size(), 10u);
}

TEST_F(AccessListTest, DefaultSetsListTheirPermissionsInOrder) {
    const auto& core = list_->manifests.at("core");
    // The core manifest defines no permission of its own; its default set only refers to the sets
    // of the families.
    EXPECT_TRUE(core.permissions.empty());
    EXPECT_EQ(core.default_set.identifier, "default");
    // The core set names the family default sets in this order.
    const auto family_defaults = std::vector<std::string>({
        "core:path:default",
        "core:event:default",
        "core:window:default",
        "core:webview:default",
        "core:app:default",
        "core:image:default",
        "core:resources:default",
        "core:menu:default",
        "core:tray:default",
    });
    // Vectors compare element by element, so a changed order fails just as a missing name does.
    EXPECT_EQ(core.default_set.permissions, family_defaults);
    // Ties the order of each kGranted row to the order of that family's default set. The rows are
    // not all alphabetical: in app, "shell_version" follows "supports_multiple_windows", so
    // sorting them would break this test.
    for (const auto& [family, commands] : kGranted) {
        std::vector<std::string> expected;
        for (const auto& command : commands) {
            expected.push_back("allow-" + dashed(command));
        }
        // A missing family makes at() throw, which fails the test.
        const auto& set = list_->manifests.at("core:" + family).default_set;
        EXPECT_EQ(set.identifier, "default");
        EXPECT_EQ(set.permissions, expected) << family;
    }
}

}  // namespace
}  // namespace kelto::app
