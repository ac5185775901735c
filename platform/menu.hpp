#pragma once
// Menus as the host describes them to the platform: the application menu, a window's own menu
// bar, context menus, and whom the platform tells when an entry is chosen. Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/shared_pixels.hpp"

namespace kelto::platform {

// What choosing a menu entry does. `raise_event` entries are reported to the MenuObserver; the
// others are carried out by the platform on the window whose menu was used (its focused web view
// for the editing actions), except `quit`, which is reported too.
enum class MenuAction {
    raise_event,
    copy,
    cut,
    paste,
    select_all,
    undo,
    redo,
    minimize,
    zoom,
    fullscreen,
    hide,
    hide_others,
    show_all,
    close_window,
    quit,
    about,
    services,
    bring_all_to_front,
};

// A keyboard shortcut; `key` is a name such as "Z", "7", "F5", "Space", "Plus" or ",".
struct MenuAccelerator {
    bool control = false;
    bool shift = false;
    bool alt = false;
    bool super = false;
    std::string key{};
    bool operator==(const MenuAccelerator&) const = default;
};

// Shown by the About action; absent fields are left out.
struct AboutInfo {
    std::optional<std::string> name{};
    std::optional<std::string> version{};
    std::optional<std::string> short_version{};
    std::vector<std::string> authors{};
    std::optional<std::string> comments{};
    std::optional<std::string> copyright{};
    std::optional<std::string> license{};
    std::optional<std::string> website{};
    std::optional<std::string> website_label{};
    std::optional<std::string> credits{};
    SharedPixels icon{};  // none: the window's icon
};

// An icon of the desktop's icon theme, by its themed name ("list-add", "folder", ...), or pixels.
struct NamedIcon {
    std::string name{};
    bool operator==(const NamedIcon&) const = default;
};
using MenuIcon = std::variant<NamedIcon, SharedPixels>;

struct MenuEntry {
    enum class Type { submenu, separator, item, check, icon };
    // What the desktop adds to a submenu: the list of open windows, or the help conventions.
    enum class Role { none, windows, help };
    Type type = Type::item;
    Role role = Role::none;  // submenus only
    // Reported back to the MenuObserver when the entry is chosen.
    std::uint64_t handle = 0;
    std::string label{};  // as displayed
    bool enabled = true;
    bool checked = false;
    MenuAction action = MenuAction::raise_event;
    std::optional<MenuAccelerator> accelerator{};
    std::optional<MenuIcon> icon{};
    std::optional<AboutInfo> about{};
    std::vector<MenuEntry> children{};  // submenus only
};

class MenuObserver {
  public:
    virtual ~MenuObserver() = default;
    // An entry with MenuAction::raise_event was chosen; a check entry has already flipped its
    // mark on screen.
    virtual void on_menu_activated(std::uint64_t handle) = 0;
    virtual void on_quit_requested() = 0;
};

}  // namespace kelto::platform
