#include "host/events/event_scripts.hpp"

#include <charconv>

#include <boost/json/serialize.hpp>
#include <boost/json/string.hpp>

#include "host/core/bridge_protocol.hpp"
#include "host/scripts/page_scripts.hpp"
#include "host/scripts/script_template.hpp"

namespace kelto::host::events {
namespace {

// Split once, on first use; every script after that is appends into one buffer.
const scripts::ScriptTemplate& listen_template() {
    // The names in braces set the order of the values that listen_script passes to fill, so the
    // two must change together.
    static const auto split = scripts::ScriptTemplate::embedded(
        "event_listen.js", scripts::page_wire_names(), {"event", "event_id", "target", "handler"});
    return split;
}

void append_decimal(std::string& out, std::uint32_t value) {
    // The largest 32-bit value, 4294967295, has ten digits, so to_chars cannot run out of room; no
    // terminator is written.
    char digits[10];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

}  // namespace

std::string listen_script(std::string_view event, const EventTarget& target, std::uint32_t event_id,
                          std::uint32_t handler) {
    const auto name = boost::json::serialize(boost::json::string_view(event));
    const auto target_json = boost::json::serialize(event_target_to_json(target));
    const auto id = std::to_string(event_id);
    const auto handler_id = std::to_string(handler);
    return listen_template().fill(name.size() + id.size() + target_json.size() + handler_id.size(),
                                  std::string_view(name), std::string_view(id),
                                  std::string_view(target_json), std::string_view(handler_id));
}

std::string delivery_script(std::string_view event, std::string_view payload_json,
                            std::span<const std::uint32_t> ids) {
    // One call with one JSON object and nothing else: the engine runs that shape as data, where
    // any other text, new with each payload, would be parsed and compiled as a script each time.
    static constexpr std::string_view kEvent = R"({"event":)";
    static constexpr std::string_view kPayload = R"(,"payload":)";
    static constexpr std::string_view kIds = R"(,"ids":[)";
    static constexpr std::string_view kEnd = "]})";
    const auto name = boost::json::serialize(boost::json::string_view(event));
    std::string script;
    script.reserve(bridge::kDeliverEventCall.size() + kEvent.size() + name.size() +
                   kPayload.size() + payload_json.size() + kIds.size() + ids.size() * 11 +
                   kEnd.size());
    script += bridge::kDeliverEventCall;
    script += kEvent;
    script += name;
    script += kPayload;
    script += payload_json;
    script += kIds;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (i > 0) {
            script += ',';
        }
        append_decimal(script, ids[i]);
    }
    script += kEnd;
    return script;
}

}  // namespace kelto::host::events
