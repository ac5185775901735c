#pragma once
// The commands of the "event" family: the family knows these and the access list grants them to
// local pages in the main window, in this order.
#include <array>
#include <string_view>

#include "host/commands/command_list.hpp"

namespace kelto::host::events {

inline constexpr auto kEventCommandNames = std::to_array<std::string_view>({
    "emit",
    "emit_to",
    "listen",
    "unlisten",
});
inline constexpr CommandList kEventCommands{"event", kEventCommandNames};

}  // namespace kelto::host::events
