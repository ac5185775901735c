/*
 * Builds delivery scripts from sample events and reads them back: the call's opening text and
 * closing parenthesis are cut off, and the rest is parsed and compared as a JSON value. Spacing
 * and key order therefore do not matter, while text left over after the object makes the parser
 * throw.
 */
#include "host/events/event_scripts.hpp"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <boost/json/value.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "host/core/bridge_protocol.hpp"

namespace kelto::host::events {
namespace {

// The delivery is the deliverer's name, one JSON object and the closing parenthesis, nothing
// else: the engine runs only that shape as data.
TEST(DeliveryScript, IsOneCallWithOneJsonObject) {
    struct Case {
        std::string event;
        std::string payload;
        std::vector<std::uint32_t> ids;
    };
    // The cases cover an empty name with no ids, and non-ASCII text with escapes. Its ids are
    // unsorted and include 4294967295, the largest 32-bit value.
    const Case cases[] = {
        {"shell://resize", R"({"width":1,"height":2})", {0}},
        {"", "null", {}},
        {"이벤트", R"(["it's \"quoted\"", "\u2028", 1.5e300])", {7, 4294967295u, 3}},
    };
    for (const auto& c : cases) {
        const auto script = delivery_script(c.event, c.payload, c.ids);
        ASSERT_TRUE(script.starts_with(bridge::kDeliverEventCall)) << script;
        ASSERT_TRUE(script.ends_with(")")) << script;
        // The length leaves out the opening text and one more character, the closing parenthesis.
        const auto argument = std::string_view(script).substr(
            bridge::kDeliverEventCall.size(), script.size() - bridge::kDeliverEventCall.size() - 1);
        const auto parsed = boost::json::parse(argument);
        boost::json::array ids;
        for (const auto id : c.ids) {
            ids.push_back(id);
        }
        EXPECT_EQ(parsed, (boost::json::value{{"event", c.event},
                                              {"payload", boost::json::parse(c.payload)},
                                              {"ids", ids}}))
            << script;
    }
}

}  // namespace
}  // namespace kelto::host::events
