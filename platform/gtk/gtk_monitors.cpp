/*
 * Turns GDK's monitors into the platform's own records and finds the work area for a new window.
 * list_monitors and monitor_of_window both build their records through describe, which scales
 * GDK's logical units to physical ones, and both settle the primary flag through is_primary.
 * opening_work_area skips the scaling and hands back GDK's logical rectangle. Nothing is cached,
 * so each call asks the display afresh.
 */
#include "platform/gtk/gtk_monitors.hpp"

#include <cmath>

namespace kelto::platform::gtk {
namespace {

Monitor describe(GdkMonitor* monitor, bool primary) {
    GdkRectangle frame;
    GdkRectangle work;
    gdk_monitor_get_geometry(monitor, &frame);
    gdk_monitor_get_workarea(monitor, &work);
    // GDK's scale factor is a whole number, applied to offsets as well as sizes: at scale 2, a
    // frame at x 1920 that is 1280 wide is reported at 3840 and 2560 wide.
    const int scale = gdk_monitor_get_scale_factor(monitor);
    const char* model = gdk_monitor_get_model(monitor);
    return Monitor{
        .name = model != nullptr ? model : "",
        .position = {frame.x * scale, frame.y * scale},
        .size = {static_cast<std::uint32_t>(frame.width * scale),
                 static_cast<std::uint32_t>(frame.height * scale)},
        .work_position = {work.x * scale, work.y * scale},
        .work_size = {static_cast<std::uint32_t>(work.width * scale),
                      static_cast<std::uint32_t>(work.height * scale)},
        .scale_factor = static_cast<double>(scale),
        .primary = primary,
    };
}

// Without a primary monitor named by the system, the first one stands in.
bool is_primary(GdkDisplay* display, GdkMonitor* monitor) {
    GdkMonitor* primary = gdk_display_get_primary_monitor(display);
    if (primary != nullptr) {
        return monitor == primary;
    }
    return gdk_display_get_n_monitors(display) > 0 &&
           monitor == gdk_display_get_monitor(display, 0);
}

}  // namespace

std::vector<Monitor> list_monitors() {
    std::vector<Monitor> result;
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr) {
        return result;
    }
    const int count = gdk_display_get_n_monitors(display);
    for (int i = 0; i < count; ++i) {
        GdkMonitor* monitor = gdk_display_get_monitor(display, i);
        result.push_back(describe(monitor, is_primary(display, monitor)));
    }
    return result;
}

std::optional<Monitor> monitor_of_window(GdkWindow* window) {
    GdkDisplay* display = gdk_window_get_display(window);
    GdkMonitor* monitor = gdk_display_get_monitor_at_window(display, window);
    if (monitor == nullptr) {
        return std::nullopt;
    }
    return describe(monitor, is_primary(display, monitor));
}

std::optional<GdkRectangle> opening_work_area(GdkDisplay* display,
                                              const std::optional<LogicalPosition>& position) {
    const int count = gdk_display_get_n_monitors(display);
    if (count == 0) {
        return std::nullopt;
    }
    GdkMonitor* monitor = nullptr;
    if (position) {
        // Rounded rather than cut off, so 99.6 asks for the monitor at 100, not 99.
        monitor =
            gdk_display_get_monitor_at_point(display, static_cast<int>(std::lround(position->x)),
                                             static_cast<int>(std::lround(position->y)));
    } else if (GdkSeat* seat = gdk_display_get_default_seat(display); seat != nullptr) {
        if (GdkDevice* pointer = gdk_seat_get_pointer(seat); pointer != nullptr) {
            int x = 0;
            int y = 0;
            gdk_device_get_position(pointer, nullptr, &x, &y);
            monitor = gdk_display_get_monitor_at_point(display, x, y);
        }
    }
    if (monitor == nullptr) {
        // Reached when there is no seat or pointer, or when the lookup by point found nothing.
        // Whole-number division gives index 1 of three monitors, 1 of two and 0 of one; zero
        // monitors returned earlier, so the index is in range.
        monitor = gdk_display_get_monitor(display, count / 2);
    }
    GdkRectangle work{};
    gdk_monitor_get_workarea(monitor, &work);
    return work;
}

}  // namespace kelto::platform::gtk
