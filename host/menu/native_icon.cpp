/*
 * Translates native icon names into themed ones by scanning a fixed compile-time table from top to
 * bottom. The mapping runs one way only, because several native names share a themed icon: "User"
 * and "UserGuest" both give "avatar-default". An unknown name yields no value, which leaves the
 * fallback to the caller.
 */
#include "host/menu/native_icon.hpp"

#include <array>
#include <utility>

namespace kelto::host::menu {
namespace {

// Each name's closest icon in the freedesktop naming scheme, as Adwaita has it (some only in
// their symbolic form).
constexpr std::array<std::pair<std::string_view, std::string_view>, 56> kThemedIcons{{
    {"Add", "list-add"},
    {"Advanced", "preferences-other"},
    {"Bluetooth", "bluetooth-symbolic"},
    {"Bookmarks", "user-bookmarks"},
    {"Caution", "dialog-warning"},
    {"ColorPanel", "preferences-color-symbolic"},
    {"ColumnView", "view-dual-symbolic"},
    {"Computer", "computer"},
    {"EnterFullScreen", "view-fullscreen"},
    {"Everyone", "system-users"},
    {"ExitFullScreen", "view-restore"},
    {"FlowView", "view-dual-symbolic"},
    {"Folder", "folder"},
    {"FolderBurnable", "media-optical"},
    {"FolderSmart", "folder-saved-search"},
    {"FollowLinkFreestanding", "go-jump"},
    {"FontPanel", "preferences-desktop-font"},
    {"GoLeft", "go-previous"},
    {"GoRight", "go-next"},
    {"Home", "go-home"},
    {"IChatTheater", "video-display"},
    {"IconView", "view-grid-symbolic"},
    {"Info", "dialog-information"},
    {"InvalidDataFreestanding", "dialog-error"},
    {"LeftFacingTriangle", "pan-start-symbolic"},
    {"ListView", "view-list-symbolic"},
    {"LockLocked", "changes-prevent"},
    {"LockUnlocked", "changes-allow"},
    {"MenuMixedState", "list-remove-symbolic"},
    {"MenuOnState", "object-select-symbolic"},
    {"MobileMe", "weather-overcast-symbolic"},
    {"MultipleDocuments", "edit-copy"},
    {"Network", "network-workgroup"},
    {"Path", "folder-open"},
    {"PreferencesGeneral", "preferences-system"},
    {"QuickLook", "system-search"},
    {"RefreshFreestanding", "view-refresh"},
    {"Refresh", "view-refresh"},
    {"Remove", "list-remove"},
    {"RevealFreestanding", "edit-find"},
    {"RightFacingTriangle", "pan-end-symbolic"},
    {"Share", "emblem-shared"},
    {"Slideshow", "x-office-presentation"},
    {"SmartBadge", "emblem-system"},
    {"StatusAvailable", "user-available"},
    {"StatusNone", "user-offline"},
    {"StatusPartiallyAvailable", "user-away"},
    {"StatusUnavailable", "user-busy"},
    {"StopProgressFreestanding", "process-stop"},
    {"StopProgress", "process-stop"},
    {"TrashEmpty", "user-trash"},
    {"TrashFull", "user-trash-full"},
    {"User", "avatar-default"},
    {"UserAccounts", "system-users"},
    {"UserGroup", "system-users"},
    {"UserGuest", "avatar-default"},
}};

}  // namespace

// Names are compared exactly, case included: "Folder" gives "folder", while "folder" gives
// nothing. The returned view points into a string literal, so it stays valid for the whole run and
// does not depend on the argument's lifetime.
std::optional<std::string_view> themed_icon_name(std::string_view native_name) {
    // The table's declared length must match its rows. A length larger than the list would add
    // pairs of empty views, and an empty name would then match one of them and return an empty
    // icon name instead of none.
    for (const auto& [native, themed] : kThemedIcons) {
        if (native == native_name) {
            return themed;
        }
    }
    return std::nullopt;
}

}  // namespace kelto::host::menu
