/*
 * Builds the default menu tree from the application's names and About data. Each submenu is filled
 * with native items first, and all are then appended to a new menu in display order.
 */
#include "host/menu/default_menu.hpp"

namespace kelto::host::menu {
namespace {

MenuItem::Ptr submenu(std::string title, std::optional<std::string> id = std::nullopt) {
    return MenuItem::make_submenu(ItemOptions{.id = std::move(id), .text = std::move(title)});
}

void fill(MenuItem& container, std::string_view app_name, std::initializer_list<NativeItem> items) {
    for (const NativeItem item : items) {
        // Appending a fresh item to a submenu cannot fail.
        (void)container.append(MenuItem::make_native(item, app_name));
    }
}

}  // namespace

MenuItem::Ptr build_default_menu(const DefaultMenuFacts& facts) {
    const std::string_view name = facts.app_name;

    // The fixed ids here and on Help let `ApplicationMenu::set_menu` find these submenus and give
    // them their desktop roles.
    auto window = submenu("Window", kWindowMenuId);
    fill(*window, name,
         {NativeItem::minimize, NativeItem::maximize, NativeItem::separator,
          NativeItem::close_window});

    auto help = submenu("Help", kHelpMenuId);

    // About is appended on its own because it carries metadata, which `fill` does not pass.
    auto application = submenu(facts.package_name);
    (void)application->append(
        MenuItem::make_native(NativeItem::about, name, std::nullopt, facts.about));
    fill(*application, name,
         {NativeItem::separator, NativeItem::services, NativeItem::separator, NativeItem::hide,
          NativeItem::hide_others, NativeItem::separator, NativeItem::quit});

    auto file = submenu("File");
    fill(*file, name, {NativeItem::close_window});
    auto edit = submenu("Edit");
    fill(*edit, name,
         {NativeItem::undo, NativeItem::redo, NativeItem::separator, NativeItem::cut,
          NativeItem::copy, NativeItem::paste, NativeItem::select_all});
    auto view = submenu("View");
    fill(*view, name, {NativeItem::fullscreen});

    auto menu = MenuItem::make_menu();
    // This list alone decides the order shown, not the order in which the submenus were built
    // above.
    for (auto& item : {application, file, edit, view, window, help}) {
        (void)menu->append(item);
    }
    return menu;
}

}  // namespace kelto::host::menu
