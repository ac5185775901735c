/*
 * Keeps the application menu and the windows' own menus on screen in step with the item tree, and
 * turns a chosen entry back into its item. Showing an installed menu records its revision and a
 * map from handles to weak items; refresh compares revisions and rebuilds what moved, at once or
 * on the timer. A choice travels the other way: handle, posted task, lookup in the maps, then the
 * command families, and last a refresh for whatever changed meanwhile.
 */
#include "host/menu/application_menu.hpp"

#include "host/menu/default_menu.hpp"
#include "platform/platform.hpp"

namespace kelto::host::menu {

// The timer is created through platform_, so that member has to be declared before refresh_timer_.
// Its callback goes straight to show_changed, without looking at next_showing_ again.
ApplicationMenu::ApplicationMenu(platform::Platform& platform, Routes routes)
    : platform_(platform),
      routes_(std::move(routes)),
      refresh_timer_(platform_.create_timer([this] { show_changed(); })) {}

namespace {

constexpr std::string_view kNoNativeWindow = "window not found";

// The submenu of that id anywhere in `menu`, if it is one.
MenuItem::Ptr submenu_with_id(const MenuItem& menu, std::string_view id) {
    auto found = menu.find(id);
    return found && found->kind() == ItemKind::submenu ? found : nullptr;
}

}  // namespace

// The roles are taken before show, which describes the menus with them. A menu without a submenu
// of either id leaves the earlier role in place.
MenuItem::Ptr ApplicationMenu::set_menu(MenuItem::Ptr menu) {
    if (menu) {
        if (auto windows = submenu_with_id(*menu, kWindowMenuId)) {
            windows_menu_ = windows;
        }
        if (auto help = submenu_with_id(*menu, kHelpMenuId)) {
            help_menu_ = help;
        }
    }
    // Only the installed menu is kept: a page that swaps menus in a loop must not grow the host.
    // Whoever gets the previous menu back keeps it alive.
    auto previous = std::exchange(menu_, std::move(menu));
    show();
    return previous;
}

std::expected<MenuItem::Ptr, std::string> ApplicationMenu::set_window_menu(
    const std::string& window_label, MenuItem::Ptr menu) {
    // Tested before the map is touched, since operator[] would add an entry for a label without a
    // window.
    if (native_window(window_label) == nullptr) {
        return std::unexpected(std::string(kNoNativeWindow));
    }
    auto& menus = window_menus_[window_label];
    auto previous = std::exchange(menus.own, std::move(menu));
    show_window_menu(window_label, menus);
    return previous;
}

void ApplicationMenu::forget_window(const std::string& window_label) {
    window_menus_.erase(window_label);
}

std::expected<void, std::string> ApplicationMenu::popup(
    const std::string& window_label, const MenuItem& menu,
    std::optional<platform::LogicalPosition> position) {
    platform::Window* window = native_window(window_label);
    if (window == nullptr) {
        return std::unexpected(std::string(kNoNativeWindow));
    }
    auto description = describe_menu(menu, roles());
    // Moves the entries only; the items wait until the popup has succeeded, so a failed one leaves
    // the handles of the former popup in place.
    auto shown = window->popup_menu(std::move(description.entries), position, *this);
    if (!shown) {
        return shown;
    }
    // Only the latest popup of a window can still be chosen from.
    window_menus_[window_label].popup_items = std::move(description.items);
    return {};
}

void ApplicationMenu::set_windows_menu(const MenuItem::Ptr& submenu) {
    windows_menu_ = submenu;
    show();
}

void ApplicationMenu::set_help_menu(const MenuItem::Ptr& submenu) {
    help_menu_ = submenu;
    show();
}

platform::Window* ApplicationMenu::native_window(const std::string& window_label) const {
    return routes_.window ? routes_.window(window_label) : nullptr;
}

MenuRoles ApplicationMenu::roles() const {
    // Raw pointers for comparison only: the shown tree holds the submenus while it is described.
    return {.windows = windows_menu_.lock().get(), .help = help_menu_.lock().get()};
}

MenuItem::Ptr ApplicationMenu::stored(const std::string& id) const {
    return menu_ && menu_->id() == id ? menu_ : nullptr;
}

void ApplicationMenu::refresh() {
    if (!any_changed()) {
        return;
    }
    const auto now = routes_.clock();
    if (now < next_showing_) {
        // Rounded up: a remainder of 2.3 ms waits 3 ms, so the timer is not set to end before the
        // rest does.
        refresh_timer_->start(std::chrono::ceil<std::chrono::milliseconds>(next_showing_ - now));
        return;
    }
    show_changed();
}

bool ApplicationMenu::any_changed() const {
    for (const auto& [label, menus] : window_menus_) {
        if (menus.own && menus.own->revision() != menus.shown_revision) {
            return true;
        }
    }
    return menu_ && menu_->revision() != shown_revision_;
}

void ApplicationMenu::show_changed() {
    const auto started = routes_.clock();
    // Only a menu that changed since it was shown is built again.
    for (auto& [label, menus] : window_menus_) {
        if (menus.own && menus.own->revision() != menus.shown_revision) {
            show_window_menu(label, menus);
        }
    }
    if (menu_ && menu_->revision() != shown_revision_) {
        show_application_menu();
    }
    const auto finished = routes_.clock();
    const auto took = finished - started;
    // The time covers all menus shown in this pass. If they took 20 ms, the next showing may come
    // 60 ms after the end; if they took 3 ms, it may come at once.
    next_showing_ = took < kQuickShowing ? finished : finished + kRestPerShowingTime * took;
}

// Revisions are not compared here: a change of role alters the description without moving a
// revision.
void ApplicationMenu::show() {
    for (auto& [label, menus] : window_menus_) {
        if (menus.own) {
            show_window_menu(label, menus);
        }
    }
    show_application_menu();
}

void ApplicationMenu::show_application_menu() {
    if (!menu_) {
        shown_items_.clear();
        platform_.set_application_menu({}, *this);
        return;
    }
    shown_revision_ = menu_->revision();
    auto description = describe_menu(*menu_, roles());
    shown_items_ = std::move(description.items);
    platform_.set_application_menu(std::move(description.entries), *this);
}

void ApplicationMenu::show_window_menu(const std::string& window_label, WindowMenus& menus) {
    platform::Window* window = native_window(window_label);
    if (window == nullptr) {
        return;
    }
    if (!menus.own) {
        menus.own_items.clear();
        window->set_window_menu(std::nullopt, *this);
        return;
    }
    menus.shown_revision = menus.own->revision();
    auto description = describe_menu(*menus.own, roles());
    menus.own_items = std::move(description.items);
    window->set_window_menu(std::move(description.entries), *this);
}

// Carries the handle rather than the item: the lookup happens when the task runs, and an item gone
// by then is ignored by chosen.
void ApplicationMenu::on_menu_activated(std::uint64_t handle) {
    // Handled as a posted task, never inside the menu's own signal.
    routes_.post([this, handle] { chosen(handle); });
}

void ApplicationMenu::on_quit_requested() {
    routes_.quit();
}

// An item shown in several places has one handle, so whichever map holds it gives the same item.
// An expired weak pointer counts as not found.
MenuItem::Ptr ApplicationMenu::shown_item(std::uint64_t handle) const {
    auto look_in = [handle](const ShownItems& items) -> MenuItem::Ptr {
        auto found = items.find(handle);
        return found == items.end() ? nullptr : found->second.lock();
    };
    if (auto item = look_in(shown_items_)) {
        return item;
    }
    for (const auto& [label, menus] : window_menus_) {
        if (auto item = look_in(menus.own_items)) {
            return item;
        }
        if (auto item = look_in(menus.popup_items)) {
            return item;
        }
    }
    return nullptr;
}

// The check mark flips before the families hear of the choice, so they read the new state. `item`
// is a strong reference, which keeps the id valid even if a handler drops the menu.
void ApplicationMenu::chosen(std::uint64_t handle) {
    auto item = shown_item(handle);
    if (!item) {
        return;
    }
    if (item->kind() == ItemKind::check) {
        item->set_checked(!item->checked());
    }
    routes_.to_families(item->id());
    refresh();
}

}  // namespace kelto::host::menu
