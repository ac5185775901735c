#pragma once
// The commands of the "image" family: its handler table holds these and the access list grants
// them to local pages in the main window, in this order.
#include <array>
#include <string_view>

#include "host/commands/command_list.hpp"

namespace kelto::host::commands {

inline constexpr auto kImageCommandNames = std::to_array<std::string_view>({
    "from_bytes",
    "from_path",
    "new",
    "rgba",
    "size",
});
inline constexpr CommandList kImageCommands{"image", kImageCommandNames};

}  // namespace kelto::host::commands
