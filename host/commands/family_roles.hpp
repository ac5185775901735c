#pragma once
// The parts of the application a command family may be given, one role each, so that a family
// takes only what it uses and a test stubs only that. The application plays every role.
#include <cstdint>
#include <expected>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/resource_table.hpp"
#include "host/menu/default_menu.hpp"
#include "host/window/window_record.hpp"
#include "platform/desktop_queries.hpp"

namespace kelto::host {

namespace menu {
class ApplicationMenu;
}
namespace channels {
class Channel;
}

// The windows and their web views. Main thread only: a record found here is freed no sooner than
// the main loop's next task, so it stays valid for the task that found it.
class WindowDirectory {
  public:
    virtual ~WindowDirectory() = default;
    virtual WindowRecord* find_window(std::string_view label) = 0;
    // The window whose web view has this label.
    virtual WindowRecord* find_webview(std::string_view label) = 0;
    virtual std::vector<std::string> window_labels() const = 0;
};

// Where pages' resources live. Any thread: a window's or a web view's table is shared, so it
// outlives the window it belongs to; null once the window is gone.
class ResourceTables {
  public:
    virtual ~ResourceTables() = default;
    virtual std::shared_ptr<ResourceTable> window_resources(
        std::string_view window_label) const = 0;
    virtual std::shared_ptr<ResourceTable> webview_resources(
        std::string_view webview_label) const = 0;
    // The application's own table.
    virtual ResourceTable& resources() = 0;
};

// The application's menu. Main thread.
class MenuAccess {
  public:
    virtual ~MenuAccess() = default;
    virtual menu::ApplicationMenu& menu() = 0;
    virtual menu::DefaultMenuFacts default_menu_facts() const = 0;
};

class ChannelOpener {
  public:
    virtual ~ChannelOpener() = default;
    // A channel to callback `callback_id` of the page in `webview_label`; any thread.
    virtual std::shared_ptr<channels::Channel> open_channel(std::string webview_label,
                                                            std::uint32_t callback_id) = 0;
};

// What the screen reports: its monitors and the pointer.
class ScreenQueries {
  public:
    virtual ~ScreenQueries() = default;
    virtual std::vector<platform::Monitor> monitors() const = 0;
    virtual std::expected<platform::CursorPosition, std::string> cursor_position() const = 0;
};

// The user's standard folders.
class FolderQueries {
  public:
    virtual ~FolderQueries() = default;
    virtual platform::StandardFolders standard_folders(std::string_view package_name) const = 0;
};

}  // namespace kelto::host
