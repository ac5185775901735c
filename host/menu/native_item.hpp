#pragma once
// The fixed system items a menu can hold, with their names, default labels and shortcuts.
#include <optional>
#include <string>
#include <string_view>

#include "host/menu/accelerator.hpp"

namespace kelto::host::menu {

enum class NativeItem {
    separator,
    copy,
    cut,
    paste,
    select_all,
    undo,
    redo,
    minimize,
    maximize,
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

// "Copy", "SelectAll", "CloseWindow", ...
std::string_view native_item_name(NativeItem item);
std::optional<NativeItem> native_item_from_name(std::string_view name);

// The label an item made without one shows, "&" marks included; Hide, Quit and About end with
// `app_name`.
std::string native_item_default_label(NativeItem item, std::string_view app_name);

std::optional<Accelerator> native_item_accelerator(NativeItem item);

}  // namespace kelto::host::menu
