/*
 * Works out a window's first size, limits and position from its configuration and the monitors.
 * Sizes are limited in logical units first; centring and overflow then convert to the chosen
 * monitor's pixels, adjust there and divide by its scale again. Overflow comes before centring,
 * because centring needs the final size.
 */
#include "host/window/window_geometry.hpp"

#include <algorithm>
#include <cmath>

namespace kelto::host {
namespace {

// The lower limit is applied last and so wins when the two conflict: 500 with low 800 and high 600
// becomes 600, then 800. std::clamp would be undefined for such limits.
double clamp_side(double value, std::optional<double> low, std::optional<double> high) {
    if (high) {
        value = std::min(value, *high);
    }
    if (low) {
        value = std::max(value, *low);
    }
    return value;
}

const platform::Monitor* target_monitor(const std::vector<platform::Monitor>& monitors,
                                        const std::optional<platform::LogicalPosition>& position) {
    if (position) {
        for (const auto& monitor : monitors) {
            // The position is logical while monitor bounds are in pixels, so it is scaled by each
            // candidate's own factor. With x = 1000 and scale 2, the test is whether pixel 2000
            // lies on that monitor.
            const double scale = monitor.scale_factor;
            const double px = position->x * scale;
            const double py = position->y * scale;
            // The right and bottom edges are excluded, so a point on the border of two adjoining
            // monitors isn't counted for both.
            if (px >= monitor.position.x && py >= monitor.position.y &&
                px < monitor.position.x + static_cast<double>(monitor.size.width) &&
                py < monitor.position.y + static_cast<double>(monitor.size.height)) {
                return &monitor;
            }
        }
        // A position outside all monitors does not fall back to the primary one; the caller then
        // leaves the geometry unadjusted.
        return nullptr;
    }
    auto primary = std::ranges::find_if(monitors, &platform::Monitor::primary);
    if (primary != monitors.end()) {
        return &*primary;
    }
    return monitors.empty() ? nullptr : &monitors.front();
}

}  // namespace

WindowGeometry compute_window_geometry(const WindowConfig& config,
                                       const std::vector<platform::Monitor>& monitors) {
    WindowGeometry geometry;
    geometry.content_size = {clamp_side(config.width, config.min_width, config.max_width),
                             clamp_side(config.height, config.min_height, config.max_height)};
    // One limit is enough to set the pair; the side without one gets 0, which limits nothing.
    if (config.min_width || config.min_height) {
        geometry.min_content_size =
            platform::LogicalSize{config.min_width.value_or(0), config.min_height.value_or(0)};
    }
    if (config.max_width || config.max_height) {
        // An unset side stays unbounded.
        geometry.max_content_size = platform::LogicalSize{config.max_width.value_or(HUGE_VAL),
                                                          config.max_height.value_or(HUGE_VAL)};
    }
    if (config.x && config.y) {
        geometry.position = platform::LogicalPosition{*config.x, *config.y};
    }

    // Tests only whether prevent_overflow is present. A stored `false` gets past this and is
    // sorted out by `enabled` below.
    if (!config.center && !config.prevent_overflow) {
        return geometry;
    }
    const platform::Monitor* monitor = target_monitor(monitors, geometry.position);
    if (monitor == nullptr) {
        return geometry;
    }
    const double scale = monitor->scale_factor;
    double width = std::round(geometry.content_size.width * scale);
    double height = std::round(geometry.content_size.height * scale);
    const double work_x = monitor->work_position.x;
    const double work_y = monitor->work_position.y;
    const double work_width = monitor->work_size.width;
    const double work_height = monitor->work_size.height;

    if (config.prevent_overflow) {
        OverflowMargin margin;
        if (const auto* given = std::get_if<OverflowMargin>(&*config.prevent_overflow)) {
            margin = *given;
        }
        // The variant holds a margin or a bool. A margin by itself switches the rule on, and
        // std::get<bool> is reached only when no margin is held, so it cannot throw for that
        // reason.
        const bool enabled = std::holds_alternative<OverflowMargin>(*config.prevent_overflow) ||
                             std::get<bool>(*config.prevent_overflow);
        if (enabled) {
            // Only ever shrinks, and runs after the limits, so the work area has the last word. At
            // scale 2, a width of 1200 is 2400 pixels; a work width of 1920 with margin 20 cuts it
            // to 1900, stored as 950.
            width = std::min(width, work_width - margin.width);
            height = std::min(height, work_height - margin.height);
            geometry.content_size = {width / scale, height / scale};
        }
    }
    if (config.center) {
        // Replaces a configured position, which until here served to pick the monitor. floor()
        // keeps whole pixels: a window of 800 in a work width of 1921 starts at 560, not 560.5.
        const double x = std::floor(work_x + (work_width - width) / 2);
        const double y = std::floor(work_y + (work_height - height) / 2);
        geometry.position = platform::LogicalPosition{x / scale, y / scale};
    }
    return geometry;
}

}  // namespace kelto::host
