#pragma once
// The application menu installed when the program supplies none.
#include <optional>
#include <string>

#include "host/menu/menu_item.hpp"

namespace kelto::host::menu {

inline constexpr const char* kWindowMenuId = "__shell_window_menu__";
inline constexpr const char* kHelpMenuId = "__shell_help_menu__";

struct DefaultMenuFacts {
    // Titles the application submenu.
    std::string package_name{};
    // Ends the Hide, Quit and About labels.
    std::string app_name{};
    AboutMetadata about{};
};

// Application submenu, File, Edit, View, Window, Help.
MenuItem::Ptr build_default_menu(const DefaultMenuFacts& facts);

}  // namespace kelto::host::menu
