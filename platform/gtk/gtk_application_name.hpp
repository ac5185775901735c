#pragma once
// The name people know the application by, as the desktop shows and speaks it.
#include <string>

namespace kelto::platform::gtk {

// Makes `name` GLib's application name and the name of the application in the accessibility
// tree, leaving the program name (the window class, the Wayland app id) as it is. Main thread,
// once.
void set_application_display_name(const std::string& name);

}  // namespace kelto::platform::gtk
