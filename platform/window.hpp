#pragma once
// A native window holding one web view: how it is made, what it reports, what the host may ask
// of it. Main thread only.
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "platform/appearance.hpp"
#include "platform/desktop_queries.hpp"
#include "platform/geometry.hpp"
#include "platform/menu.hpp"
#include "platform/shared_pixels.hpp"
#include "runtime/rgba_image.hpp"

namespace kelto::platform {

class WebView;

struct WindowSpec {
    std::string title;
    LogicalSize content_size;
    std::optional<LogicalSize> min_content_size;
    std::optional<LogicalSize> max_content_size;
    // Without a position the window system centres the window.
    std::optional<LogicalPosition> position;
    bool resizable = true;
    bool minimizable = true;
    bool maximizable = true;
    bool closable = true;
    bool decorations = true;
    bool always_on_top = false;
    bool always_on_bottom = false;
    bool visible_on_all_workspaces = false;
    bool skip_taskbar = false;
    bool fullscreen = false;
    bool maximized = false;
    bool visible = true;
    bool focus = true;
    bool focusable = true;
    std::optional<Rgba> background_color;
    std::optional<Theme> theme;
    std::optional<runtime::RgbaImage> icon;
    // The same picture at other sizes, for the desktop to pick the one it draws.
    std::vector<SharedPixels> icon_sizes;
    // Drags over the web view go to the host (DragDrop window events) instead of the page.
    bool drag_drop_enabled = true;
    // A click on the inactive window also reaches the page; otherwise it only activates.
    bool accept_first_mouse = false;
};

// A window as the window system reports it now. Positions are screen coordinates; positions and
// sizes are physical pixels.
struct WindowState {
    std::string title;
    double scale_factor = 1.0;
    // The content area (inner) and the frame around it (outer).
    PhysicalPosition inner_position;
    PhysicalSize inner_size;
    PhysicalPosition outer_position;
    PhysicalSize outer_size;
    // The web view within the content area.
    PhysicalPosition webview_position;
    PhysicalSize webview_size;
    bool fullscreen = false;
    bool minimized = false;
    bool maximized = false;
    bool focused = false;
    bool decorated = true;
    bool resizable = true;
    bool maximizable = true;
    bool minimizable = true;
    bool closable = true;
    bool visible = true;
    bool enabled = true;
    bool always_on_top = false;
    Theme theme = Theme::light;
};

class Window {
  public:
    virtual ~Window() = default;
    virtual WebView& webview() = 0;
    // Drops the native window; a Destroyed event follows.
    virtual void destroy() = 0;
    virtual double scale_factor() const = 0;
    virtual WindowState state() const = 0;
    // The monitor that holds most of the window; none when the system knows no monitor.
    virtual std::optional<Monitor> current_monitor() const = 0;
    virtual void set_maximized(bool maximized) = 0;
    // Brings the shown window to the front with the focus, as the user's request to see the
    // application again; a window that is not shown is left as it is.
    virtual void present() = 0;
    // Shows `entries` as this window's own menu bar, in place of the application menu; none shows
    // the application menu again. `observer` must outlive the menu.
    virtual void set_window_menu(std::optional<std::vector<MenuEntry>> entries,
                                 MenuObserver& observer) = 0;
    // Pops `entries` up as a context menu at `position` (logical points from the top-left of the
    // window's web view, where a page's clientX and clientY start), or at the pointer. The window
    // keeps the shown menu until the next popup or its end. `observer` must outlive the menu.
    virtual std::expected<void, std::string> popup_menu(std::vector<MenuEntry> entries,
                                                        std::optional<LogicalPosition> position,
                                                        MenuObserver& observer) = 0;
};

}  // namespace kelto::platform
