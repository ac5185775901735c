#pragma once
// The system icon names a page may give a menu item ("Add", "Folder", ...), and the icon of this
// desktop's icon theme that stands for each.
#include <optional>
#include <string_view>

namespace kelto::host::menu {

// The themed (freedesktop) icon name for a native icon name; none for an unknown name.
std::optional<std::string_view> themed_icon_name(std::string_view native_name);

}  // namespace kelto::host::menu
