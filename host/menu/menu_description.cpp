/*
 * Translates a menu tree into the entries the platform shows, together with a map from handle to
 * item for finding what was chosen. The walk goes depth first from the contents of the given menu,
 * which gets no entry of its own, and stops adding entries once a limit for the whole tree is
 * reached. Native items are mapped to platform actions on the way.
 */
#include "host/menu/menu_description.hpp"

#include "host/menu/native_icon.hpp"

namespace kelto::host::menu {
namespace {

platform::MenuIcon to_platform(const Icon& icon) {
    if (const auto* named = std::get_if<NativeIcon>(&icon)) {
        // The theme shows nothing for a name it does not know.
        return platform::NamedIcon{std::string(themed_icon_name(named->name).value_or(""))};
    }
    return std::get<platform::SharedPixels>(icon);
}

// Carries one walk's state through the recursion. It writes into the caller's description by
// reference, so that must outlive it.
class Describer {
  public:
    Describer(MenuDescription& description, MenuRoles roles)
        : description_(description), roles_(roles) {}

    void add_items(const MenuItem& container, std::vector<platform::MenuEntry>& out) {
        for (const auto& item : container.items()) {
            // The count is shared by all levels, so a submenu with three items uses four of the
            // allowance. Once it is used up, every open level stops, which also bounds how deep
            // the recursion can go.
            if (shown_ >= kMaxShownEntries) {
                return;
            }
            // Counted before describing, because `describe` comes back here for the children and
            // they must see this entry included.
            ++shown_;
            out.push_back(describe(item));
        }
    }

  private:
    platform::MenuEntry describe(const MenuItem::Ptr& item) {
        // Recorded under the same handle the entry carries, which is how a reported choice finds
        // its item again.
        description_.items.emplace(item->handle(), item);
        platform::MenuEntry entry;
        entry.handle = item->handle();
        entry.label = item->text();
        entry.enabled = item->enabled();
        entry.accelerator = item->accelerator();
        switch (item->kind()) {
            case ItemKind::menu:
            case ItemKind::submenu:
                entry.type = platform::MenuEntry::Type::submenu;
                // Roles go by identity, not by id. An unset role is null and matches no item.
                if (item.get() == roles_.windows) {
                    entry.role = platform::MenuEntry::Role::windows;
                } else if (item.get() == roles_.help) {
                    entry.role = platform::MenuEntry::Role::help;
                }
                if (item->icon()) {
                    entry.icon = to_platform(*item->icon());
                }
                add_items(*item, entry.children);
                break;
            case ItemKind::native:
                // Relies on items of the native kind having a native item; the value is read
                // without a test.
                entry.action = native_action(*item->native_item());
                if (*item->native_item() == NativeItem::separator) {
                    entry.type = platform::MenuEntry::Type::separator;
                }
                if (item->about()) {
                    entry.about = *item->about();
                }
                break;
            // Normal items keep the type a new entry starts with.
            case ItemKind::normal:
                break;
            case ItemKind::check:
                entry.type = platform::MenuEntry::Type::check;
                entry.checked = item->checked();
                break;
            case ItemKind::icon:
                entry.type = platform::MenuEntry::Type::icon;
                if (item->icon()) {
                    entry.icon = to_platform(*item->icon());
                }
                break;
        }
        return entry;
    }

    MenuDescription& description_;
    MenuRoles roles_;
    std::size_t shown_ = 0;
};

}  // namespace

platform::MenuAction native_action(NativeItem item) {
    using platform::MenuAction;
    switch (item) {
        case NativeItem::separator:
            // A separator has no action of its own; `describe` marks it by its entry type instead.
            return MenuAction::raise_event;
        case NativeItem::copy:
            return MenuAction::copy;
        case NativeItem::cut:
            return MenuAction::cut;
        case NativeItem::paste:
            return MenuAction::paste;
        case NativeItem::select_all:
            return MenuAction::select_all;
        case NativeItem::undo:
            return MenuAction::undo;
        case NativeItem::redo:
            return MenuAction::redo;
        case NativeItem::minimize:
            return MenuAction::minimize;
        case NativeItem::maximize:
            return MenuAction::zoom;
        case NativeItem::fullscreen:
            return MenuAction::fullscreen;
        case NativeItem::hide:
            return MenuAction::hide;
        case NativeItem::hide_others:
            return MenuAction::hide_others;
        case NativeItem::show_all:
            return MenuAction::show_all;
        case NativeItem::close_window:
            return MenuAction::close_window;
        case NativeItem::quit:
            return MenuAction::quit;
        case NativeItem::about:
            return MenuAction::about;
        case NativeItem::services:
            return MenuAction::services;
        case NativeItem::bring_all_to_front:
            return MenuAction::bring_all_to_front;
    }
    // Reached only by a value outside the enumerators. With no default case, compilers can warn
    // when a new native item is not handled above.
    return MenuAction::raise_event;
}

// The role submenus must stay alive during the call, since `roles` holds plain pointers to compare
// with.
MenuDescription describe_menu(const MenuItem& menu, MenuRoles roles) {
    MenuDescription description;
    Describer(description, roles).add_items(menu, description.entries);
    return description;
}

}  // namespace kelto::host::menu
