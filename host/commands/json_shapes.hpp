#pragma once
// The JSON shapes of window values as pages receive them.
#include <optional>

#include <boost/json/value.hpp>

#include "platform/appearance.hpp"
#include "platform/desktop_queries.hpp"
#include "platform/geometry.hpp"

namespace kelto::host::commands {

boost::json::value to_json(platform::PhysicalSize size);
boost::json::value to_json(platform::PhysicalPosition position);
boost::json::value to_json(platform::CursorPosition position);
boost::json::value to_json(platform::Theme theme);
// {"name", "size", "position", "workArea": {"position", "size"}, "scaleFactor"}; an empty name is
// null.
boost::json::value to_json(const platform::Monitor& monitor);
boost::json::value to_json(const std::optional<platform::Monitor>& monitor);

}  // namespace kelto::host::commands
