#pragma once
// The commands of the "app" family: its handler table holds these and the access list grants them
// to local pages in the main window, in this order.
#include <array>
#include <string_view>

#include "host/commands/command_list.hpp"

namespace kelto::host::commands {

inline constexpr auto kAppCommandNames = std::to_array<std::string_view>({
    "bundle_type",
    "identifier",
    "name",
    "register_listener",
    "remove_listener",
    "supports_multiple_windows",
    "shell_version",
    "version",
});
inline constexpr CommandList kAppCommands{"app", kAppCommandNames};

}  // namespace kelto::host::commands
