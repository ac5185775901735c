#pragma once
// What a command family may use of the application: the main loop, the windows and their web
// views, the resource tables, the menu, channels to pages and the platform's queries. The
// application implements it; a family can be run against a stub of it.
#include <cstdint>
#include <expected>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/app/context.hpp"
#include "host/app/resource_table.hpp"
#include "host/lifecycle/event_loop.hpp"
#include "host/menu/default_menu.hpp"
#include "host/window/window_record.hpp"
#include "platform/platform.hpp"

namespace kelto::host {

namespace menu {
class ApplicationMenu;
}
namespace events {
class EventHub;
}
namespace channels {
class Channel;
}

class FamilyHost {
  public:
    virtual ~FamilyHost() = default;

    virtual const AppContext& context() const = 0;

    // Any thread: posts to the main loop. Posting fails once the loop has ended.
    virtual TaskPoster poster() const = 0;
    // Runs at once on the main thread, else posts; false once the loop has ended.
    virtual bool run_on_main_thread(Task task) = 0;

    // Main thread.
    virtual WindowRecord* find_window(std::string_view label) = 0;
    // The window whose web view has this label.
    virtual WindowRecord* find_webview(std::string_view label) = 0;
    virtual std::vector<std::string> window_labels() const = 0;

    // Any thread: a window's and a web view's resource tables, null once the window is gone.
    virtual std::shared_ptr<ResourceTable> window_resources(
        std::string_view window_label) const = 0;
    virtual std::shared_ptr<ResourceTable> webview_resources(
        std::string_view webview_label) const = 0;
    // The application's own table.
    virtual ResourceTable& resources() = 0;

    // Main thread.
    virtual menu::ApplicationMenu& menu() = 0;
    virtual menu::DefaultMenuFacts default_menu_facts() const = 0;

    virtual events::EventHub& events() = 0;
    // A channel to callback `callback_id` of the page in `webview_label`; any thread.
    virtual std::shared_ptr<channels::Channel> open_channel(std::string webview_label,
                                                            std::uint32_t callback_id) = 0;

    // The platform's queries.
    virtual std::vector<platform::Monitor> monitors() const = 0;
    virtual std::expected<platform::CursorPosition, std::string> cursor_position() const = 0;
    virtual platform::StandardFolders standard_folders(std::string_view package_name) const = 0;
};

}  // namespace kelto::host
