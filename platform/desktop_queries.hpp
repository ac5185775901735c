#pragma once
// What the desktop answers when asked: its monitors, the pointer, the user's folders.
#include <optional>
#include <string>

#include "platform/geometry.hpp"

namespace kelto::platform {

struct Monitor {
    // Empty when the system names none.
    std::string name;
    PhysicalPosition position;
    PhysicalSize size;
    // The monitor without panels and docks.
    PhysicalPosition work_position;
    PhysicalSize work_size;
    double scale_factor = 1.0;
    bool primary = false;
};

// The pointer, in physical pixels of the screen space.
struct CursorPosition {
    double x = 0;
    double y = 0;
    bool operator==(const CursorPosition&) const = default;
};

// The user's standard folders and the application's resource folder, absent where the system
// names none.
struct StandardFolders {
    std::optional<std::string> home;
    std::optional<std::string> cache;
    std::optional<std::string> config;
    std::optional<std::string> data;
    std::optional<std::string> state;
    std::optional<std::string> temp;
    std::optional<std::string> music;
    std::optional<std::string> documents;
    std::optional<std::string> downloads;
    std::optional<std::string> pictures;
    std::optional<std::string> public_share;
    std::optional<std::string> videos;
    std::optional<std::string> desktop;
    std::optional<std::string> resources;
};

}  // namespace kelto::platform
