/*
 * Turns platform values into the JSON that pages read. The overloads build on one another: a
 * monitor nests the size and position shapes, and an optional monitor reuses the plain one.
 */
#include "host/commands/json_shapes.hpp"

namespace kelto::host::commands {

// Boost.JSON makes an object of a braced list of pairs that start with a string, so 800 by 600
// becomes {"width":800,"height":600}.
boost::json::value to_json(platform::PhysicalSize size) {
    return {{"width", size.width}, {"height", size.height}};
}

boost::json::value to_json(platform::PhysicalPosition position) {
    return {{"x", position.x}, {"y", position.y}};
}

boost::json::value to_json(platform::CursorPosition position) {
    return {{"x", position.x}, {"y", position.y}};
}

// Any theme other than dark is reported as "light".
boost::json::value to_json(platform::Theme theme) {
    return theme == platform::Theme::dark ? "dark" : "light";
}

boost::json::value to_json(const platform::Monitor& monitor) {
    boost::json::object object;
    object["name"] = monitor.name.empty() ? boost::json::value() : boost::json::value(monitor.name);
    object["size"] = to_json(monitor.size);
    object["position"] = to_json(monitor.position);
    object["workArea"] = {{"position", to_json(monitor.work_position)},
                          {"size", to_json(monitor.work_size)}};
    object["scaleFactor"] = monitor.scale_factor;
    return object;
}

// No monitor becomes a JSON null.
boost::json::value to_json(const std::optional<platform::Monitor>& monitor) {
    return monitor ? to_json(*monitor) : boost::json::value();
}

}  // namespace kelto::host::commands
