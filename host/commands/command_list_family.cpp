/*
 * Tells whether a command belongs to the family by searching names it took over at construction,
 * so a caller's list need not outlive it; matching is exact, including case.
 */
#include "host/commands/command_list_family.hpp"

#include <algorithm>

namespace kelto::host {

CommandListFamily::CommandListFamily(std::string name, std::vector<std::string> commands)
    : name_(std::move(name)), commands_(std::move(commands)) {}

CommandListFamily::CommandListFamily(const CommandList& commands)
    : name_(commands.family), commands_(commands.commands.begin(), commands.commands.end()) {}

bool CommandListFamily::knows_command(std::string_view command) const {
    return std::ranges::find(commands_, command) != commands_.end();
}

}  // namespace kelto::host
