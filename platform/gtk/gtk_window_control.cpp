// What the window commands read from a window, the maximise toggle, and bringing the window to
// the front.
#include <cmath>

#include "platform/appearance.hpp"
#include "platform/desktop_queries.hpp"
#include "platform/geometry.hpp"
#include "platform/gtk/gtk_monitors.hpp"
#include "platform/gtk/gtk_window.hpp"
#include "platform/window.hpp"

#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

namespace kelto::platform::gtk {
namespace {

// Scales first and rounds after, with halves going away from zero, so x = 101 at scale 1.5 gives
// 152 and x = -101 gives -152. Negative input is legitimate here, hence the signed result.
PhysicalPosition physical_position(int x, int y, double scale) {
    return {static_cast<std::int32_t>(std::lround(x * scale)),
            static_cast<std::int32_t>(std::lround(y * scale))};
}

// Negative lengths are raised to 0 before scaling, because the cast to an unsigned type would turn
// -1 into 4294967295.
PhysicalSize physical_size(int width, int height, double scale) {
    return {static_cast<std::uint32_t>(std::lround(std::max(width, 0) * scale)),
            static_cast<std::uint32_t>(std::lround(std::max(height, 0) * scale))};
}

}  // namespace

GdkRectangle frame_extents(GdkWindow* native) {
    GdkRectangle frame{};
    gdk_window_get_frame_extents(native, &frame);
    return frame;
}

// Takes a fresh snapshot on each call. One scale read converts all the logical GTK values, so the
// physical sizes and positions agree with each other and with the reported scale_factor.
WindowState GtkAppWindow::state() const {
    GtkWindow* window = GTK_WINDOW(window_);
    const double scale = scale_factor();
    WindowState state;
    const char* title = gtk_window_get_title(window);
    // GTK returns null for a window that was never given a title, and a std::string must not be
    // built from null.
    state.title = title != nullptr ? title : "";
    state.scale_factor = scale;

    // The content area is what the page shows: the web view, without the menu bar above it.
    GtkWidget* view = webview_->widget();
    // The zeros matter: the translation stores nothing and fails while either widget is
    // unrealized, which leaves the view at the window's own origin.
    int view_x = 0;
    int view_y = 0;
    gtk_widget_translate_coordinates(view, window_, 0, 0, &view_x, &view_y);
    state.webview_position = physical_position(view_x, view_y, scale);
    state.webview_size = physical_size(gtk_widget_get_allocated_width(view),
                                       gtk_widget_get_allocated_height(view), scale);
    state.inner_size = state.webview_size;

    if (GdkWindow* native = gtk_widget_get_window(window_); native != nullptr) {
        int x = 0;
        int y = 0;
        // The origin is that of the client area on the screen, so the view's offset is added
        // before scaling. With origin (100, 50), a view offset of (0, 30) and scale 2,
        // inner_position is (200, 160).
        gdk_window_get_origin(native, &x, &y);
        state.inner_position = physical_position(x + view_x, y + view_y, scale);
        const GdkRectangle frame = frame_extents(native);
        state.outer_position = physical_position(frame.x, frame.y, scale);
        state.outer_size = physical_size(frame.width, frame.height, scale);
        const GdkWindowState flags = gdk_window_get_state(native);
        state.fullscreen = (flags & GDK_WINDOW_STATE_FULLSCREEN) != 0;
        state.minimized = (flags & GDK_WINDOW_STATE_ICONIFIED) != 0;
        state.always_on_top = (flags & GDK_WINDOW_STATE_ABOVE) != 0;
    } else {
        // Not realised yet: what GTK will ask the window system for.
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        // No frame is known here, so the outer size is just the client size. The fullscreen,
        // minimized and always_on_top flags need a GdkWindow and keep the defaults of WindowState.
        gtk_window_get_position(window, &x, &y);
        gtk_window_get_size(window, &width, &height);
        state.inner_position = physical_position(x + view_x, y + view_y, scale);
        state.outer_position = physical_position(x, y, scale);
        state.outer_size = physical_size(width, height, scale);
    }

    // These queries go to the widget rather than its GdkWindow, so they serve both branches above.
    state.maximized = gtk_window_is_maximized(window) != 0;
    state.focused = gtk_window_is_active(window) != 0;
    state.decorated = gtk_window_get_decorated(window) != 0;
    state.resizable = gtk_window_get_resizable(window) != 0;
    state.maximizable = maximizable_;
    state.minimizable = minimizable_;
    state.closable = gtk_window_get_deletable(window) != 0;
    state.visible = gtk_widget_get_visible(window_) != 0;
    state.enabled = gtk_widget_get_sensitive(window_) != 0;
    // Light is reported until a theme has been recorded in last_theme_.
    state.theme = last_theme_.value_or(Theme::light);
    return state;
}

// An unrealized window is on no monitor yet, so the primary one stands in; the result is empty if
// none is marked primary.
std::optional<Monitor> GtkAppWindow::current_monitor() const {
    if (GdkWindow* native = gtk_widget_get_window(window_); native != nullptr) {
        return monitor_of_window(native);
    }
    for (auto& monitor : list_monitors()) {
        if (monitor.primary) {
            return monitor;
        }
    }
    return std::nullopt;
}

// Only a request to the window manager, so state() may still report the old value right after this
// returns.
void GtkAppWindow::set_maximized(bool maximized) {
    if (maximized) {
        gtk_window_maximize(GTK_WINDOW(window_));
    } else {
        gtk_window_unmaximize(GTK_WINDOW(window_));
    }
}

}  // namespace kelto::platform::gtk

namespace kelto::platform::gtk {

// A hidden window is left alone, since gtk_window_present would show it. A minimized one still
// counts as visible to GTK and gets through.
void GtkAppWindow::present() {
    if (!gtk_widget_get_visible(window_)) {
        return;
    }
    GtkWindow* window = GTK_WINDOW(window_);
#ifdef GDK_WINDOWING_X11
    // The start-up notice a launcher gave the start that asked (GTK keeps it on the display):
    // its time lets the window take the focus, and the launcher's busy cursor ends.
    GdkDisplay* display = gtk_widget_get_display(window_);
    // Checked at run time because a GDK built with X11 support may be running on another backend,
    // where the X11 call below is not valid.
    if (GDK_IS_X11_DISPLAY(display)) {
        const char* startup_id = gdk_x11_display_get_startup_notification_id(display);
        if (startup_id != nullptr && *startup_id != '\0') {
            gtk_window_set_startup_id(window, startup_id);
        }
    }
#endif
    gtk_window_present(window);
}

}  // namespace kelto::platform::gtk
