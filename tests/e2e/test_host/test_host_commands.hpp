/*
 * Joins two command handlers behind the one interface the host calls. The names accepted by
 * knows_command must match what invoke can route.
 */
#pragma once
// The test host's application commands: "echo" and "stream".
#include "host/app/application.hpp"
#include "host/commands/application_commands.hpp"
#include "tests/e2e/test_host/echo_command.hpp"

namespace kelto::test {

class TestHostCommands final : public host::ApplicationCommands {
  public:
    explicit TestHostCommands(host::Application& app) : app_(app) {}
    bool knows_command(std::string_view command) const override {
        return command == "stream" || echo_.knows_command(command);
    }
    void invoke(host::Invocation call) override;

  private:
    // Kept as a reference, so the application must outlive this object.
    host::Application& app_;
    EchoCommand echo_;
};

}  // namespace kelto::test
