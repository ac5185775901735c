#pragma once
// The GTK 3 + WebKitGTK 4.1 implementation of the platform interface.
#include <expected>
#include <memory>
#include <string>

#include "platform/platform.hpp"

namespace kelto::platform::gtk {

// Names the program after `application_id` (window class, Wayland app id, default data folders),
// opens the display, and gives the application `display_name` where the desktop shows or speaks
// its name (the accessibility tree); `options` set up the engine for the whole process. Main
// thread only.
std::expected<std::unique_ptr<Platform>, std::string> make_gtk_platform(
    const std::string& application_id, const std::string& display_name,
    const PlatformOptions& options);

}  // namespace kelto::platform::gtk
