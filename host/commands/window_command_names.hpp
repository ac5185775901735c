#pragma once
// The commands of the "window" family: its handler table holds these and the access list grants
// them to local pages in the main window, in this order. The access list's manifest names more
// window commands (the setters, show, close, ...); no page is granted them and none is provided.
#include <array>
#include <string_view>

#include "host/commands/command_list.hpp"

namespace kelto::host::commands {

inline constexpr auto kWindowCommandNames = std::to_array<std::string_view>({
    "activity_name",  // answers "not found": other window systems only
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
    "scene_identifier",  // answers "not found": other window systems only
    "theme",
    "title",
});
inline constexpr CommandList kWindowCommands{"window", kWindowCommandNames};

}  // namespace kelto::host::commands
