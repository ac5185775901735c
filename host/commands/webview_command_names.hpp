#pragma once
// The commands of the "webview" family: its handler table holds these and the access list grants
// them to local pages in the main window, in this order.
#include <array>
#include <string_view>

#include "host/commands/command_list.hpp"

namespace kelto::host::commands {

inline constexpr auto kWebviewCommandNames = std::to_array<std::string_view>({
    "get_all_webviews",
    "internal_toggle_devtools",
    "webview_position",
    "webview_size",
});
inline constexpr CommandList kWebviewCommands{"webview", kWebviewCommandNames};

}  // namespace kelto::host::commands
