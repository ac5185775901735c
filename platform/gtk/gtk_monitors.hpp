#pragma once
#include <gtk/gtk.h>

#include <optional>
#include <vector>

#include "platform/platform.hpp"

namespace kelto::platform::gtk {

// GDK's monitors in physical pixels.
std::vector<Monitor> list_monitors();
// The monitor that holds most of `window`.
std::optional<Monitor> monitor_of_window(GdkWindow* window);

}  // namespace kelto::platform::gtk
