#pragma once
// Questions about the desktop rather than one window: the pointer and the standard folders.
#include <expected>
#include <string>
#include <string_view>

#include "platform/desktop_queries.hpp"

namespace kelto::platform::gtk {

// Main thread.
std::expected<CursorPosition, std::string> query_cursor_position();
StandardFolders query_standard_folders(std::string_view package_name);

}  // namespace kelto::platform::gtk
