#pragma once
// The application's own command handler: commands without the "plugin:" prefix. This program
// installs none; the test host does.
#include <string_view>

#include "host/core/invocation.hpp"

namespace kelto::host {

class ApplicationCommands {
  public:
    virtual ~ApplicationCommands() = default;
    virtual bool knows_command(std::string_view command) const = 0;
    // Answers through `call.responder`, now or later from any thread.
    virtual void invoke(Invocation call) = 0;
};

}  // namespace kelto::host
