/*
 * Sends "stream" to its own function and passes every other command to the echo handler.
 */
#include "tests/e2e/test_host/test_host_commands.hpp"

#include "tests/e2e/test_host/stream_command.hpp"

namespace kelto::test {

void TestHostCommands::invoke(host::Invocation call) {
    if (call.command == "stream") {
        run_stream_command(app_, std::move(call));
    } else {
        echo_.invoke(std::move(call));
    }
}

}  // namespace kelto::test
