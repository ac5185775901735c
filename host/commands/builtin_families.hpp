#pragma once
// The built-in command families, in the order they are registered.
#include <memory>
#include <string>
#include <vector>

#include "host/commands/command_family.hpp"
#include "host/commands/command_list.hpp"

namespace kelto::host {

class FamilyHost;

inline constexpr const char* kChannelFamilyName = "__SHELL_CHANNEL__";

// A family whose commands are a fixed set of names.
class BuiltinFamily : public CommandFamily {
  public:
    BuiltinFamily(std::string name, std::vector<std::string> commands);
    explicit BuiltinFamily(const CommandList& commands);
    std::string_view name() const override { return name_; }
    bool knows_command(std::string_view command) const override;

  private:
    std::string name_;
    std::vector<std::string> commands_;
};

// "path", "event", "window", "webview", "app", "resources", "image", "menu". The host
// outlives them.
std::vector<std::unique_ptr<CommandFamily>> make_builtin_families(FamilyHost& host);

}  // namespace kelto::host
