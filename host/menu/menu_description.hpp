#pragma once
// The menu tree as the platform shows it: labels, states, shortcuts and what each entry does.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "host/menu/menu_item.hpp"
#include "platform/menu.hpp"

namespace kelto::host::menu {

// Shared submenus repeat their entries wherever they sit; past this many entries the rest of a
// menu is left out, so that a graph of shared submenus cannot grow without bound on screen.
inline constexpr std::size_t kMaxShownEntries = 4096;

struct MenuDescription {
    std::vector<platform::MenuEntry> entries{};
    // The items behind the entries' handles.
    std::map<std::uint64_t, std::weak_ptr<MenuItem>> items{};
};

// The submenus that take the desktop's Window and Help roles, wherever they are shown.
struct MenuRoles {
    const MenuItem* windows = nullptr;
    const MenuItem* help = nullptr;
};

MenuDescription describe_menu(const MenuItem& menu, MenuRoles roles = {});

platform::MenuAction native_action(NativeItem item);

}  // namespace kelto::host::menu
