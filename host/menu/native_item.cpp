/*
 * Answers questions about the fixed system items from a single table holding one row per
 * enumerator. Lookups by item index straight into the table, so its rows must stand in the order
 * of the enum; lookups by name scan it.
 */
#include "host/menu/native_item.hpp"

#include <array>

namespace kelto::host::menu {
namespace {

struct NativeItemInfo {
    NativeItem item;
    std::string_view name;
    std::string_view label;  // Hide, Quit and About append the application's name
    std::optional<Accelerator> accelerator;
};

// The flags come in the order shift, alt: control("Z", true) is Control+Shift+Z and control("H",
// false, true) is Control+Alt+H.
Accelerator control(std::string key, bool shift = false, bool alt = false) {
    return Accelerator{.control = true, .shift = shift, .alt = alt, .key = std::move(key)};
}

// Built on the first call and shared from then on, so the references handed out by info() stay
// valid.
const std::array<NativeItemInfo, 18>& table() {
    // The Command key of the original shortcuts is Control here.
    static const std::array<NativeItemInfo, 18> items{{
        {NativeItem::separator, "Separator", "", std::nullopt},
        {NativeItem::copy, "Copy", "&Copy", control("C")},
        {NativeItem::cut, "Cut", "Cu&t", control("X")},
        {NativeItem::paste, "Paste", "&Paste", control("V")},
        {NativeItem::select_all, "SelectAll", "Select &All", control("A")},
        {NativeItem::undo, "Undo", "Undo", control("Z")},
        {NativeItem::redo, "Redo", "Redo", control("Z", true)},
        {NativeItem::minimize, "Minimize", "&Minimize", control("M")},
        {NativeItem::maximize, "Maximize", "Zoom", std::nullopt},
        // Control+Command+F would fold into Control+F; F11 is this desktop's full-screen key.
        {NativeItem::fullscreen, "Fullscreen", "Toggle Full Screen", Accelerator{.key = "F11"}},
        {NativeItem::hide, "Hide", "Hide ", control("H")},
        {NativeItem::hide_others, "HideOthers", "Hide Others", control("H", false, true)},
        {NativeItem::show_all, "ShowAll", "Show All", std::nullopt},
        {NativeItem::close_window, "CloseWindow", "C&lose Window", control("W")},
        {NativeItem::quit, "Quit", "Quit ", control("Q")},
        {NativeItem::about, "About", "About ", std::nullopt},
        {NativeItem::services, "Services", "Services", std::nullopt},
        {NativeItem::bring_all_to_front, "BringAllToFront", "Bring All to Front", std::nullopt},
    }};
    return items;
}

// The enumerator's value is the row number: `copy` is 1 and finds the second row. A new enumerator
// needs its row at the same place, or every item after it gets its neighbour's data.
const NativeItemInfo& info(NativeItem item) {
    return table()[static_cast<std::size_t>(item)];
}

}  // namespace

std::string_view native_item_name(NativeItem item) {
    return info(item).name;
}

std::optional<NativeItem> native_item_from_name(std::string_view name) {
    for (const auto& entry : table()) {
        if (entry.name == name) {
            return entry.item;
        }
    }
    return std::nullopt;
}

std::string native_item_default_label(NativeItem item, std::string_view app_name) {
    std::string label(info(item).label);
    // These three rows end in a space, so "Quit " and the name "Notes" join to "Quit Notes". The
    // name is added as it is; "&" marks are left for the caller to strip.
    if (item == NativeItem::hide || item == NativeItem::quit || item == NativeItem::about) {
        label += app_name;
    }
    return label;
}

std::optional<Accelerator> native_item_accelerator(NativeItem item) {
    return info(item).accelerator;
}

}  // namespace kelto::host::menu
