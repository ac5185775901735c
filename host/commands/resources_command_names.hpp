#pragma once
// The commands of the "resources" family: its handler table holds these and the access list
// grants them to local pages in the main window.
#include <array>
#include <string_view>

#include "host/commands/command_list.hpp"

namespace kelto::host::commands {

inline constexpr auto kResourcesCommandNames = std::to_array<std::string_view>({
    "close",
});
inline constexpr CommandList kResourcesCommands{"resources", kResourcesCommandNames};

}  // namespace kelto::host::commands
