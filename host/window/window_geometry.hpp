#pragma once
// Initial size and position of a window: limits, and the optional centring and overflow rules
// that place it on a monitor's work area.
#include <optional>
#include <vector>

#include "host/core/window_config.hpp"
#include "platform/desktop_queries.hpp"
#include "platform/geometry.hpp"

namespace kelto::host {

struct WindowGeometry {
    platform::LogicalSize content_size;
    std::optional<platform::LogicalSize> min_content_size;
    std::optional<platform::LogicalSize> max_content_size;
    std::optional<platform::LogicalPosition> position;
};

// Clamps the size to the limits; a position counts only when both x and y are set. With
// "center" or "preventOverflow", size and position are adjusted to the work area of the monitor
// that holds the position (else the primary monitor); with no monitor nothing is adjusted.
WindowGeometry compute_window_geometry(const WindowConfig& config,
                                       const std::vector<platform::Monitor>& monitors);

}  // namespace kelto::host
