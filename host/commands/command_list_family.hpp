#pragma once
// A family that knows its commands from a fixed list of names and answers calls itself, without
// a handler table (the event and channel families).
#include <string>
#include <string_view>
#include <vector>

#include "host/commands/command_family.hpp"
#include "host/commands/command_list.hpp"

namespace kelto::host {

class CommandListFamily : public CommandFamily {
  public:
    CommandListFamily(std::string name, std::vector<std::string> commands);
    explicit CommandListFamily(const CommandList& commands);
    std::string_view name() const override { return name_; }
    bool knows_command(std::string_view command) const override;

  private:
    std::string name_;
    std::vector<std::string> commands_;
};

}  // namespace kelto::host
