#pragma once
// Command identifiers: "plugin:" family "|" command for family commands, anything else names an
// application command.
#include <string_view>

namespace kelto::host::acl {

inline constexpr std::string_view kPluginPrefix = "plugin:";

// Fetches queued channel data; every origin may call it.
inline constexpr std::string_view kChannelFetchCommand = "plugin:__SHELL_CHANNEL__|fetch";

struct CommandIdentifier {
    bool is_family_command = false;
    // Empty for application commands.
    std::string_view family;
    // The text after the first "|" up to the next one for family commands (empty without "|");
    // the whole identifier for application commands.
    std::string_view command;
    bool operator==(const CommandIdentifier&) const = default;
};

// Views into `identifier`, which must outlive the result.
CommandIdentifier split_command_identifier(std::string_view identifier);

}  // namespace kelto::host::acl
