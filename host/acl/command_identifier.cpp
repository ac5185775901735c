/*
 * Splits a command string into family and command by slicing views of the input, without copying.
 */
#include "host/acl/command_identifier.hpp"

namespace kelto::host::acl {

CommandIdentifier split_command_identifier(std::string_view identifier) {
    if (!identifier.starts_with(kPluginPrefix)) {
        return {.is_family_command = false, .family = {}, .command = identifier};
    }
    std::string_view rest = identifier.substr(kPluginPrefix.size());
    const auto bar = rest.find('|');
    if (bar == std::string_view::npos) {
        return {.is_family_command = true, .family = rest, .command = {}};
    }
    // A second bar ends the command: "plugin:window|title|x" gives family "window" and command
    // "title".
    std::string_view command = rest.substr(bar + 1);
    return {.is_family_command = true,
            .family = rest.substr(0, bar),
            .command = command.substr(0, command.find('|'))};
}

}  // namespace kelto::host::acl
