/*
 * Holds the constant tables from which the permissions of the built-in commands are made. Each
 * family has an array of commands allowed by default; window, webview and app have a second array
 * for commands left out of that default. kCoreFamilies ties the arrays to their family names, and
 * core_command_families hands out a view of it. Nothing here changes at run time, so editing an
 * array directly changes what the default permissions cover.
 */
#include "src/access_command_tables.hpp"

#include <array>

namespace kelto::app {

namespace {

using namespace std::string_view_literals;

// The sv suffix lets std::array deduce string_view as its element type, which the spans in
// FamilyCommands need; plain literals would deduce const char*.
constexpr std::array kPathDefault = {
    "basename"sv, "dirname"sv,   "extname"sv, "is_absolute"sv,
    "join"sv,     "normalize"sv, "resolve"sv, "resolve_directory"sv,
};

constexpr std::array kEventDefault = {"emit"sv, "emit_to"sv, "listen"sv, "unlisten"sv};

// A name added here joins the window family's default set and, through that, the core default set,
// so it reaches whatever is granted core:default.
constexpr std::array kWindowDefault = {
    "activity_name"sv,
    "available_monitors"sv,
    "current_monitor"sv,
    "cursor_position"sv,
    "get_all_windows"sv,
    "inner_position"sv,
    "inner_size"sv,
    "internal_toggle_maximize"sv,
    "is_always_on_top"sv,
    "is_closable"sv,
    "is_decorated"sv,
    "is_enabled"sv,
    "is_focused"sv,
    "is_fullscreen"sv,
    "is_maximizable"sv,
    "is_maximized"sv,
    "is_minimizable"sv,
    "is_minimized"sv,
    "is_resizable"sv,
    "is_visible"sv,
    "monitor_from_point"sv,
    "outer_position"sv,
    "outer_size"sv,
    "primary_monitor"sv,
    "scale_factor"sv,
    "scene_identifier"sv,
    "theme"sv,
    "title"sv,
};
// These still get allow and deny permissions, but stay out of the default set. A name listed here
// and in kWindowDefault as well would remain in that set.
constexpr std::array kWindowOther = {
    "center"sv,
    "close"sv,
    "create"sv,
    "destroy"sv,
    "hide"sv,
    "maximize"sv,
    "minimize"sv,
    "request_user_attention"sv,
    "set_always_on_bottom"sv,
    "set_always_on_top"sv,
    "set_background_color"sv,
    "set_badge_count"sv,
    "set_badge_label"sv,
    "set_closable"sv,
    "set_content_protected"sv,
    "set_cursor_grab"sv,
    "set_cursor_icon"sv,
    "set_cursor_position"sv,
    "set_cursor_visible"sv,
    "set_decorations"sv,
    "set_effects"sv,
    "set_enabled"sv,
    "set_focus"sv,
    "set_focusable"sv,
    "set_fullscreen"sv,
    "set_icon"sv,
    "set_ignore_cursor_events"sv,
    "set_max_size"sv,
    "set_maximizable"sv,
    "set_min_size"sv,
    "set_minimizable"sv,
    "set_overlay_icon"sv,
    "set_position"sv,
    "set_progress_bar"sv,
    "set_resizable"sv,
    "set_shadow"sv,
    "set_simple_fullscreen"sv,
    "set_size"sv,
    "set_size_constraints"sv,
    "set_skip_taskbar"sv,
    "set_theme"sv,
    "set_title"sv,
    "set_title_bar_style"sv,
    "set_visible_on_all_workspaces"sv,
    "show"sv,
    "start_dragging"sv,
    "start_resize_dragging"sv,
    "toggle_maximize"sv,
    "unmaximize"sv,
    "unminimize"sv,
};

constexpr std::array kWebviewDefault = {
    "get_all_webviews"sv,
    "internal_toggle_devtools"sv,
    "webview_position"sv,
    "webview_size"sv,
};
constexpr std::array kWebviewOther = {
    "clear_all_browsing_data"sv,
    "create_webview"sv,
    "create_webview_window"sv,
    "print"sv,
    "reparent"sv,
    "set_webview_auto_resize"sv,
    "set_webview_background_color"sv,
    "set_webview_focus"sv,
    "set_webview_position"sv,
    "set_webview_size"sv,
    "set_webview_zoom"sv,
    "webview_close"sv,
    "webview_hide"sv,
    "webview_show"sv,
};

constexpr std::array kAppDefault = {
    "bundle_type"sv,       "identifier"sv,      "name"sv,
    "register_listener"sv, "remove_listener"sv, "supports_multiple_windows"sv,
    "shell_version"sv,     "version"sv,
};
constexpr std::array kAppOther = {
    "app_hide"sv,
    "app_show"sv,
    "default_window_icon"sv,
    "fetch_data_store_identifiers"sv,
    "remove_data_store"sv,
    "set_app_theme"sv,
    "set_dock_visibility"sv,
};

constexpr std::array kImageDefault = {"from_bytes"sv, "from_path"sv, "new"sv, "rgba"sv, "size"sv};

// Names need to be unique only within a family: the window family has a "close" of its own, which
// is not a default, and the two land in separate manifests.
constexpr std::array kResourcesDefault = {"close"sv};

// The whole family is allowed by default, including commands such as remove and set_text, so no
// second array follows.
constexpr std::array kMenuDefault = {
    "append"sv,
    "create_default"sv,
    "get"sv,
    "insert"sv,
    "is_checked"sv,
    "is_enabled"sv,
    "items"sv,
    "new"sv,
    "popup"sv,
    "prepend"sv,
    "remove"sv,
    "remove_at"sv,
    "set_accelerator"sv,
    "set_as_app_menu"sv,
    "set_as_help_menu_for_nsapp"sv,
    "set_as_window_menu"sv,
    "set_as_windows_menu_for_nsapp"sv,
    "set_checked"sv,
    "set_enabled"sv,
    "set_icon"sv,
    "set_text"sv,
    "text"sv,
};

constexpr std::array kTrayDefault = {
    "get_by_id"sv,
    "new"sv,
    "remove_by_id"sv,
    "set_icon"sv,
    "set_icon_as_template"sv,
    "set_icon_with_as_template"sv,
    "set_menu"sv,
    "set_show_menu_on_left_click"sv,
    "set_temp_dir_path"sv,
    "set_title"sv,
    "set_tooltip"sv,
    "set_visible"sv,
};

// The spans point at the arrays above, which have static storage, so they stay valid for the whole
// run. A new family needs the length raised too; a length above the number of rows would leave
// entries with an empty name.
constexpr std::array<FamilyCommands, 9> kCoreFamilies = {{
    {"path", kPathDefault, {}},
    {"event", kEventDefault, {}},
    {"window", kWindowDefault, kWindowOther},
    {"webview", kWebviewDefault, kWebviewOther},
    {"app", kAppDefault, kAppOther},
    {"image", kImageDefault, {}},
    {"resources", kResourcesDefault, {}},
    {"menu", kMenuDefault, {}},
    {"tray", kTrayDefault, {}},
}};

}  // namespace

std::span<const FamilyCommands> core_command_families() {
    return kCoreFamilies;
}

}  // namespace kelto::app
