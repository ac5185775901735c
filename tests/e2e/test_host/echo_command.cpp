/*
 * Answers a call with its own payload, choosing the reply by the form in which the body arrived.
 */
#include "tests/e2e/test_host/echo_command.hpp"

#include <boost/json/serialize.hpp>

namespace kelto::test {

// The call is taken by value, so bytes and JSON text can be moved into the reply; a parsed value
// has to be serialized again.
void EchoCommand::invoke(host::Invocation call) {
    if (auto* bytes = std::get_if<std::vector<std::uint8_t>>(&call.body)) {
        call.responder->resolve_bytes(std::move(*bytes));
    } else if (auto* text = std::get_if<host::JsonText>(&call.body)) {
        // Checked JSON already: it goes back as it came.
        call.responder->resolve_json(std::move(text->text));
    } else {
        call.responder->resolve_json(
            boost::json::serialize(std::get<boost::json::value>(call.body)));
    }
}

}  // namespace kelto::test
