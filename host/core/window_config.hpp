#pragma once
// One window entry of the configuration: every key, its type and its default.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "platform/appearance.hpp"
#include "platform/geometry.hpp"
#include "platform/throttling_policy.hpp"

namespace kelto::host {

enum class TitleBarStyle { visible, transparent, overlay };
enum class ScrollBarStyle { default_style, fluent_overlay };

// Margin kept free when the initial size is shrunk to the work area.
struct OverflowMargin {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool operator==(const OverflowMargin&) const = default;
};
// true: shrink with no margin; a margin: shrink leaving it free.
using PreventOverflow = std::variant<bool, OverflowMargin>;

// Native visual effects are not used by this program; the entry only records that some were
// asked for.
struct WindowEffects {
    std::string description;
    bool operator==(const WindowEffects&) const = default;
};

// The embedded page the window entry names when it sets no url.
inline constexpr const char* kDefaultWindowUrl = "index.html";
inline constexpr const char* kDefaultWindowTitle = "Shell App";

// Window entry keys that are kept as the configuration's data but take no effect on this
// platform: nothing reads them. Most are for other systems (title-bar styles, traffic lights,
// tabbing, activities and scenes, input accessory views, scroll-bar styles); a hidden title asks
// for what the window manager, which draws the title bar here, has no way to do; the rest name
// features this program does not build (transparency, content protection, shadows, effects,
// parent windows, extensions, devtools, link previews, a data folder of one's own, autofill).
struct RecordedWindowKeys {
    bool transparent = false;
    bool content_protected = false;
    std::optional<std::string> window_classname;
    TitleBarStyle title_bar_style = TitleBarStyle::visible;
    bool hidden_title = false;
    std::optional<platform::LogicalPosition> traffic_light_position;
    std::optional<std::string> tabbing_identifier;
    std::optional<std::string> additional_browser_args;
    bool shadow = true;
    std::optional<WindowEffects> window_effects;
    std::optional<std::string> parent;
    bool browser_extensions_enabled = false;
    bool use_https_scheme = false;
    std::optional<bool> devtools;
    bool allow_link_preview = true;
    bool disable_input_accessory_view = false;
    std::optional<std::string> data_directory;
    ScrollBarStyle scroll_bar_style = ScrollBarStyle::default_style;
    std::optional<std::string> activity_name;
    std::optional<std::string> created_by_activity_name;
    std::optional<std::string> requested_by_scene_identifier;
    bool general_autofill_enabled = true;

    bool operator==(const RecordedWindowKeys&) const = default;
};

// The keys the host reads to make the window and its web view; the rest are in `recorded`.
struct WindowConfig {
    std::string label = "main";
    bool create = true;
    // An absolute http(s) URL is an external page, another absolute URL a page of that custom
    // scheme, anything else the path of an embedded page.
    std::string url = kDefaultWindowUrl;
    std::optional<std::string> user_agent;
    bool drag_drop_enabled = true;
    bool center = false;
    std::optional<double> x;
    std::optional<double> y;
    double width = 800;
    double height = 600;
    std::optional<double> min_width;
    std::optional<double> min_height;
    std::optional<double> max_width;
    std::optional<double> max_height;
    std::optional<PreventOverflow> prevent_overflow;
    bool resizable = true;
    bool maximizable = true;
    bool minimizable = true;
    bool closable = true;
    std::string title = kDefaultWindowTitle;
    bool fullscreen = false;
    bool focus = true;
    bool focusable = true;
    bool maximized = false;
    bool visible = true;
    bool decorations = true;
    bool always_on_bottom = false;
    bool always_on_top = false;
    bool visible_on_all_workspaces = false;
    bool skip_taskbar = false;
    std::optional<platform::Theme> theme;
    bool accept_first_mouse = false;
    bool incognito = false;
    std::optional<std::string> proxy_url;
    bool zoom_hotkeys_enabled = false;
    std::optional<platform::Rgba> background_color;
    // While the window is minimised or hidden; unset leaves the engine's own throttling.
    std::optional<platform::ThrottlingPolicy> background_throttling;
    bool javascript_disabled = false;
    std::optional<std::array<std::uint8_t, 16>> data_store_identifier;

    RecordedWindowKeys recorded;

    bool operator==(const WindowConfig&) const = default;
};

}  // namespace kelto::host
