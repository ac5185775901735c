#include "host/events/event_scripts.hpp"

#include <boost/json/serialize.hpp>

namespace kelto::host::events {

std::string listen_script(std::string_view event, const EventTarget& target, std::uint32_t event_id,
                          std::uint32_t handler) {
    const std::string registry = "window['" + std::string(kListenersObject) + "']";
    const std::string name = "'" + std::string(event) + "'";
    std::string script;
    script.reserve(512 + 2 * event.size() + target.label.size());
    script += "(function () {\n";
    script += "  if (" + registry + " === undefined) {\n";
    script += "    Object.defineProperty(window, '" + std::string(kListenersObject) +
              "', { value: Object.create(null) });\n";
    script += "  }\n";
    script += "  if (" + registry + "[" + name + "] === undefined) {\n";
    script += "    Object.defineProperty(" + registry + ", " + name +
              ", { value: Object.create(null) });\n";
    script += "  }\n";
    script += "  Object.defineProperty(" + registry + "[" + name + "], '" +
              std::to_string(event_id) +
              "', { value: { target: " + boost::json::serialize(event_target_to_json(target)) +
              ", handlerId: " + std::to_string(handler) + " }, configurable: true });\n";
    script += "})()";
    return script;
}

std::string delivery_script(std::string_view event, std::string_view payload_json,
                            std::span<const std::uint32_t> ids) {
    const std::string dispatch = "window['" + std::string(kDispatchFunction) + "']";
    std::string script;
    script.reserve(160 + event.size() + payload_json.size() + ids.size() * 11);
    script += "if (typeof " + dispatch + " === 'function') { " + dispatch + "({event: '";
    script += event;
    script += "', payload: ";
    script += payload_json;
    script += "}, [";
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (i > 0) {
            script += ',';
        }
        script += std::to_string(ids[i]);
    }
    script += "]) }";
    return script;
}

}  // namespace kelto::host::events
