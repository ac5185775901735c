#pragma once
// The application's menu: the menus kept by id, the one installed in the windows, and the route
// a chosen item takes (through the event loop to the menu listeners and the plug-ins).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/menu/menu_item.hpp"
#include "platform/platform.hpp"

namespace kelto::host::menu {

class ApplicationMenu final : public platform::MenuObserver {
  public:
    using Listener = std::function<void(const std::string& item_id)>;

    struct Routes {
        // Queues a task for the main thread; false once the loop has ended.
        std::function<bool(std::function<void()>)> post;
        // Hands a menu event to the plug-ins, after the listeners.
        std::function<void(const std::string& item_id)> to_plugins;
        // Ends the application at once.
        std::function<void()> quit;
    };

    ApplicationMenu(platform::Platform& platform, Routes routes);

    // Keeps `menu` under its id, installs it in every window and returns the menu it replaces.
    MenuItem::Ptr set_menu(MenuItem::Ptr menu);
    const MenuItem::Ptr& menu() const { return menu_; }
    // The kept menu with this id, if any.
    MenuItem::Ptr stored(const std::string& id) const;

    // Shows the installed menu again if any menu item changed since it was last shown.
    void refresh();

    void add_listener(Listener listener);
    void add_window_listener(const std::string& window_label, Listener listener);
    void remove_window_listeners(const std::string& window_label);

    void on_menu_activated(std::uint64_t handle) override;
    void on_quit_requested() override;

  private:
    void show();
    void chosen(std::uint64_t handle);

    platform::Platform& platform_;
    Routes routes_;
    std::map<std::string, MenuItem::Ptr, std::less<>> store_;
    MenuItem::Ptr menu_;
    std::map<std::uint64_t, std::weak_ptr<MenuItem>> shown_items_;
    std::uint64_t shown_revision_ = 0;
    std::vector<Listener> listeners_;
    std::map<std::string, std::vector<Listener>, std::less<>> window_listeners_;
};

}  // namespace kelto::host::menu
