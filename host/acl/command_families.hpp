#pragma once
// What judging needs to know about the registered command handlers. The command registry
// implements it; judging never runs a command.
#include <string_view>

namespace kelto::host::acl {

class CommandFamilies {
  public:
    virtual ~CommandFamilies() = default;

    // Whether a family of this name is registered (searched in registration order).
    virtual bool has_family(std::string_view family) const = 0;
    // Whether that family's handler knows the command (the name after "|").
    virtual bool family_knows(std::string_view family, std::string_view command) const = 0;
    // Whether the application installed a command handler of its own and it knows the command;
    // false when there is no such handler.
    virtual bool application_knows(std::string_view command) const = 0;
};

}  // namespace kelto::host::acl
