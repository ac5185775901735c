#pragma once
// What the host needs from a windowing system and web engine, as a whole: the one object that
// runs the main loop and hands out windows, and the options it is made with. Each part it hands
// out has a header of its own; a file includes only the parts it uses. Every call is made on the
// main thread except where a comment says otherwise, and objects of the window system and the
// engine are touched and released on the main thread only.
#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop_queries.hpp"
#include "platform/main_loop.hpp"
#include "platform/menu.hpp"
#include "platform/web_view.hpp"
#include "platform/window.hpp"
#include "platform/window_events.hpp"

namespace kelto::platform {

// Engine settings that hold for the whole process rather than for one web view (the engine
// keeps them per process): given once, to the platform's factory.
struct PlatformOptions {
    // Misspellings marked and corrections offered, in the user's languages as dictionary tags
    // ("en_US", "de"), best first; the platform keeps those it has a dictionary for, and falls
    // back to English when it has none of them.
    bool spell_checking = false;
    std::vector<std::string> spelling_languages{};
};

// Whether this start of the application runs, or handed over to the instance already running.
enum class InstanceClaim { running, handed_over };

class Platform : public MainLoop {
  public:
    // Makes this process the one instance of the application known as `id` on the desktop;
    // before anything of the user's is touched. When an instance already runs under `id` it is
    // asked to reopen and handed_over comes back: this start should end. Otherwise this process
    // runs, and `on_reopen` is called on the main thread each time a later start hands over to
    // it. Without a desktop session to ask, every start runs on its own.
    virtual InstanceClaim claim_instance(const std::string& id,
                                         std::function<void()> on_reopen) = 0;

    virtual std::expected<std::unique_ptr<Window>, std::string> create_window(
        const WindowSpec& window, const WebViewSpec& webview, WindowObserver& window_observer,
        WebViewObserver& webview_observer) = 0;

    virtual std::vector<Monitor> monitors() const = 0;
    virtual std::expected<CursorPosition, std::string> cursor_position() const = 0;
    // Looked up once; `package_name` names the application's resource folder.
    virtual StandardFolders standard_folders(std::string_view package_name) const = 0;

    // Shows `entries` as the application menu of every window, now and made later; an empty
    // list removes it. `observer` must outlive the menu.
    virtual void set_application_menu(std::vector<MenuEntry> entries, MenuObserver& observer) = 0;
};

}  // namespace kelto::platform
