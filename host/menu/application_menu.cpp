#include "host/menu/application_menu.hpp"

#include "host/menu/menu_description.hpp"

namespace kelto::host::menu {

ApplicationMenu::ApplicationMenu(platform::Platform& platform, Routes routes)
    : platform_(platform), routes_(std::move(routes)) {}

MenuItem::Ptr ApplicationMenu::set_menu(MenuItem::Ptr menu) {
    if (menu) {
        store_[menu->id()] = menu;
    }
    auto previous = std::exchange(menu_, std::move(menu));
    show();
    return previous;
}

MenuItem::Ptr ApplicationMenu::stored(const std::string& id) const {
    auto found = store_.find(id);
    return found == store_.end() ? nullptr : found->second;
}

void ApplicationMenu::refresh() {
    if (menu_revision() != shown_revision_) {
        show();
    }
}

void ApplicationMenu::show() {
    shown_revision_ = menu_revision();
    if (!menu_) {
        shown_items_.clear();
        platform_.set_application_menu({}, *this);
        return;
    }
    auto description = describe_menu(*menu_);
    shown_items_ = std::move(description.items);
    platform_.set_application_menu(std::move(description.entries), *this);
}

void ApplicationMenu::add_listener(Listener listener) {
    listeners_.push_back(std::move(listener));
}

void ApplicationMenu::add_window_listener(const std::string& window_label, Listener listener) {
    window_listeners_[window_label].push_back(std::move(listener));
}

void ApplicationMenu::remove_window_listeners(const std::string& window_label) {
    window_listeners_.erase(window_label);
}

void ApplicationMenu::on_menu_activated(std::uint64_t handle) {
    // Handled as a posted task, never inside the menu's own signal.
    routes_.post([this, handle] { chosen(handle); });
}

void ApplicationMenu::on_quit_requested() {
    routes_.quit();
}

void ApplicationMenu::chosen(std::uint64_t handle) {
    auto found = shown_items_.find(handle);
    if (found == shown_items_.end()) {
        return;
    }
    auto item = found->second.lock();
    if (!item) {
        return;
    }
    if (item->kind() == ItemKind::check) {
        item->set_checked(!item->checked());
    }
    const std::string id = item->id();
    // Copies: a listener may add or remove listeners.
    for (const auto& listener : std::vector(listeners_)) {
        listener(id);
    }
    for (const auto& [label, listeners] : std::map(window_listeners_)) {
        for (const auto& listener : listeners) {
            listener(id);
        }
    }
    routes_.to_plugins(id);
    refresh();
}

}  // namespace kelto::host::menu
