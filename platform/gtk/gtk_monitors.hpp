#pragma once
#include <gtk/gtk.h>

#include <optional>
#include <vector>

#include "platform/desktop_queries.hpp"
#include "platform/geometry.hpp"

namespace kelto::platform::gtk {

// GDK's monitors in physical pixels.
std::vector<Monitor> list_monitors();
// The monitor that holds most of `window`.
std::optional<Monitor> monitor_of_window(GdkWindow* window);
// The work area (logical) of the monitor a new window opens on: the one at `position` when it
// has one, else the one GTK centres it on (the pointer's, else the middle one); none without
// monitors.
std::optional<GdkRectangle> opening_work_area(GdkDisplay* display,
                                              const std::optional<LogicalPosition>& position);

}  // namespace kelto::platform::gtk
