#pragma once
// The test host's application command "echo": answers its payload unchanged, JSON as JSON and
// bytes as bytes. Tests and benchmarks use it for the bridge's success paths.
#include "host/commands/application_commands.hpp"

namespace kelto::test {

class EchoCommand final : public host::ApplicationCommands {
  public:
    bool knows_command(std::string_view command) const override { return command == "echo"; }
    void invoke(host::Invocation call) override;
};

}  // namespace kelto::test
