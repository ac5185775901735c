#pragma once
// The application's menu: the menus kept by id, the one installed in the windows, and the route
// a chosen item takes (through the event loop to the command families).
#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/menu/menu_description.hpp"
#include "host/menu/menu_item.hpp"
#include "platform/geometry.hpp"
#include "platform/main_loop.hpp"
#include "platform/menu.hpp"

namespace kelto::platform {
class Platform;
class Window;
}  // namespace kelto::platform

namespace kelto::host::menu {

class ApplicationMenu final : public platform::MenuObserver {
  public:
    struct Routes {
        // Queues a task for the main thread; false once the loop has ended.
        std::function<bool(std::function<void()>)> post;
        // Hands a menu event to the command families.
        std::function<void(const std::string& item_id)> to_families;
        // Ends the application at once.
        std::function<void()> quit;
        // The native window of a window label; null when it has none (any more).
        std::function<platform::Window*(const std::string& window_label)> window{};
        // Measures how long showing a menu takes.
        std::function<std::chrono::steady_clock::time_point()> clock =
            std::chrono::steady_clock::now;
    };

    // After showing changed menus, the main thread gets this many times as long for other work
    // before they are shown again: a page that changes a large shown menu call after call is
    // not held up by rebuilding it each time.
    static constexpr int kRestPerShowingTime = 3;
    // Showings quicker than this are not worth waiting for: small menus change at once.
    static constexpr std::chrono::milliseconds kQuickShowing{4};

    ApplicationMenu(platform::Platform& platform, Routes routes);

    // Installs `menu` in every window, in place of the menu it returns.
    // Its submenus with the Window and Help menus' ids take those roles.
    MenuItem::Ptr set_menu(MenuItem::Ptr menu);
    const MenuItem::Ptr& menu() const { return menu_; }
    // The installed menu when it has this id; a replaced menu is no longer kept.
    MenuItem::Ptr stored(const std::string& id) const;

    // Shows `menu` in that window in place of the application menu (null: the application menu
    // again) and returns the window's own menu it replaces, if any. Fails for a window without
    // a native window.
    std::expected<MenuItem::Ptr, std::string> set_window_menu(const std::string& window_label,
                                                              MenuItem::Ptr menu);
    // Drops what the window showed; its native menus went with it.
    void forget_window(const std::string& window_label);

    // Pops `menu` up in the window, at `position` (logical points from the web view's
    // top-left) or at the pointer. The error is the window system's.
    std::expected<void, std::string> popup(const std::string& window_label, const MenuItem& menu,
                                           std::optional<platform::LogicalPosition> position);

    // The submenus to which the desktop adds its list of windows and its help conventions.
    void set_windows_menu(const MenuItem::Ptr& submenu);
    void set_help_menu(const MenuItem::Ptr& submenu);

    // Shows each installed menu again if it, or anything in it, changed since it was last shown;
    // later, on a timer, while the main thread still rests from the last showing.
    void refresh();

    void on_menu_activated(std::uint64_t handle) override;
    void on_quit_requested() override;

  private:
    using ShownItems = std::map<std::uint64_t, std::weak_ptr<MenuItem>>;
    struct WindowMenus {
        MenuItem::Ptr own;
        ShownItems own_items;
        ShownItems popup_items;
        std::uint64_t shown_revision = 0;
    };

    bool any_changed() const;
    // Shows the installed menus that changed, and when the next showing may be.
    void show_changed();
    // Shows every installed menu again, as when the Window or Help menu changes.
    void show();
    void show_application_menu();
    void show_window_menu(const std::string& window_label, WindowMenus& menus);
    MenuRoles roles() const;
    platform::Window* native_window(const std::string& window_label) const;
    MenuItem::Ptr shown_item(std::uint64_t handle) const;
    void chosen(std::uint64_t handle);

    platform::Platform& platform_;
    Routes routes_;
    MenuItem::Ptr menu_;
    ShownItems shown_items_;
    std::map<std::string, WindowMenus, std::less<>> window_menus_;
    std::weak_ptr<MenuItem> windows_menu_;
    std::weak_ptr<MenuItem> help_menu_;
    std::uint64_t shown_revision_ = 0;
    std::unique_ptr<platform::Timer> refresh_timer_;
    std::chrono::steady_clock::time_point next_showing_{};
};

}  // namespace kelto::host::menu
