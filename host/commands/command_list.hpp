#pragma once
// A built-in family's name and the commands it provides: the one list its handler table is held
// to and the access list grants from, so that the two cannot drift apart.
#include <span>
#include <string_view>

namespace kelto::host {

struct CommandList {
    std::string_view family;
    std::span<const std::string_view> commands;
};

}  // namespace kelto::host
