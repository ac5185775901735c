/*
 * Renders a captured answer as one short line, so that a test can compare it with a plain string.
 */
#include "tests/support/captured_responder.hpp"

#include <boost/json/serialize.hpp>

namespace kelto::test {

std::string describe_outcome(const std::optional<host::InvocationOutcome>& outcome) {
    if (!outcome) {
        return "unanswered";
    }
    if (const auto* json = std::get_if<host::outcome::Json>(&*outcome)) {
        return "ok:" + json->text;
    }
    if (const auto* bytes = std::get_if<host::outcome::Bytes>(&*outcome)) {
        return "bytes:" + std::to_string(bytes->bytes.size());
    }
    // Failure must be the only alternative left here, since std::get throws on any other.
    return "error:" + boost::json::serialize(std::get<host::outcome::Failure>(*outcome).error);
}

}  // namespace kelto::test
