#include "src/access_command_tables.hpp"

#include <array>

#include "host/commands/app_command_names.hpp"
#include "host/commands/image_command_names.hpp"
#include "host/commands/menu/menu_command_names.hpp"
#include "host/commands/path_command_names.hpp"
#include "host/commands/resources_command_names.hpp"
#include "host/commands/webview_command_names.hpp"
#include "host/commands/window_command_names.hpp"
#include "host/events/event_command_names.hpp"

namespace kelto::app {

namespace {

// The commands a family provides are the ones its default set allows.
constexpr FamilyCommands provided(const host::CommandList& family,
                                  std::span<const std::string_view> not_provided = {}) {
    return {
        .family = family.family, .default_allowed = family.commands, .not_default = not_provided};
}

// Commands the manifests name but no family provides and no page is granted.
constexpr auto kWindowNotProvided = std::to_array<std::string_view>({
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
});
constexpr auto kWebviewNotProvided = std::to_array<std::string_view>({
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
});
constexpr auto kAppNotProvided = std::to_array<std::string_view>({
    "app_hide",
    "app_show",
    "default_window_icon",
    "fetch_data_store_identifiers",
    "remove_data_store",
    "set_app_theme",
    "set_dock_visibility",
});

// Granted to local pages in the main window, but this program registers no "tray" family: a call
// ends with "plugin tray not found".
constexpr auto kTrayCommandNames = std::to_array<std::string_view>({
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
});

constexpr std::array<FamilyCommands, 9> kCoreFamilies = {{
    provided(host::commands::kPathCommands),
    provided(host::events::kEventCommands),
    provided(host::commands::kWindowCommands, kWindowNotProvided),
    provided(host::commands::kWebviewCommands, kWebviewNotProvided),
    provided(host::commands::kAppCommands, kAppNotProvided),
    provided(host::commands::kImageCommands),
    provided(host::commands::kResourcesCommands),
    provided(host::commands::kMenuCommands),
    {.family = "tray", .default_allowed = kTrayCommandNames, .not_default = {}},
}};

}  // namespace

std::span<const FamilyCommands> core_command_families() {
    return kCoreFamilies;
}

}  // namespace kelto::app
