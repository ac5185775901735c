#pragma once
// The commands of the "path" family: its handler table holds these and the access list grants
// them to local pages in the main window, in this order.
#include <array>
#include <string_view>

#include "host/commands/command_list.hpp"

namespace kelto::host::commands {

inline constexpr auto kPathCommandNames = std::to_array<std::string_view>({
    "basename",
    "dirname",
    "extname",
    "is_absolute",
    "join",
    "normalize",
    "resolve",
    "resolve_directory",
});
inline constexpr CommandList kPathCommands{"path", kPathCommandNames};

}  // namespace kelto::host::commands
