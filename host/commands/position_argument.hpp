#pragma once
// The position argument: {"Physical": {"x": i32, "y": i32}} or {"Logical": {"x": f64, "y": f64}},
// the inner pair also as [x, y].
#include <cstdint>
#include <expected>
#include <string>
#include <variant>

#include <boost/json/value.hpp>

#include "platform/geometry.hpp"

namespace kelto::host::commands {

using PositionArgument = std::variant<platform::PhysicalPosition, platform::LogicalPosition>;

// The error is an argument fault's cause.
std::expected<PositionArgument, std::string> read_position(const boost::json::value& value);

// In logical points at `scale_factor` physical pixels per point.
platform::LogicalPosition to_logical(const PositionArgument& position, double scale_factor);

}  // namespace kelto::host::commands
