#pragma once
#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/appearance.hpp"
#include "platform/desktop_queries.hpp"
#include "platform/geometry.hpp"
#include "platform/gtk/gtk_drag_drop.hpp"
#include "platform/gtk/gtk_menu_bar_slot.hpp"
#include "platform/gtk/gtk_webview.hpp"
#include "platform/gtk/gtk_window_icons.hpp"
#include "platform/gtk/main_thread_ref.hpp"
#include "platform/menu.hpp"
#include "platform/web_view.hpp"
#include "platform/window.hpp"
#include "platform/window_events.hpp"
#include "runtime/fatal.hpp"

namespace kelto::platform::gtk {

// The window manager's frame around a toplevel, in screen coordinates (logical), as the window
// manager announces it; the toplevel alone without one.
GdkRectangle frame_extents(GdkWindow* native);

// A toplevel whose whole content area is one web view.
class GtkAppWindow final : public Window {
  public:
    GtkAppWindow(const WindowSpec& spec, std::unique_ptr<GtkWebView> webview,
                 WindowObserver& observer);
    ~GtkAppWindow() override;
    GtkAppWindow(const GtkAppWindow&) = delete;
    GtkAppWindow& operator=(const GtkAppWindow&) = delete;

    // Applies the creation-time state and shows the window as its WindowSpec asks.
    void show(const WindowSpec& spec);

    // Runs `then` once, when the window is first on the screen (at once if it already is).
    void when_first_mapped(std::function<void()> then);

    // The window of ours behind a GTK toplevel, if it is one.
    static GtkAppWindow* from_widget(GtkWidget* widget);

    // The application menu, shown unless the window has its own (in gtk_window_menu_bar.cpp, as
    // are the two menu overrides below).
    void set_application_menu_bar(const std::vector<MenuEntry>& entries, MenuObserver& observer);
    void set_window_menu(std::optional<std::vector<MenuEntry>> entries,
                         MenuObserver& observer) override;
    std::expected<void, std::string> popup_menu(std::vector<MenuEntry> entries,
                                                std::optional<LogicalPosition> position,
                                                MenuObserver& observer) override;

    WebView& webview() override { return *webview_; }
    void end_web_process() { webview_->end_web_process(); }
    void destroy() override;
    double scale_factor() const override;
    // In gtk_window_control.cpp.
    WindowState state() const override;
    std::optional<Monitor> current_monitor() const override;
    void set_maximized(bool maximized) override;
    void present() override;

  private:
    static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer self);
    static void on_destroy(GtkWidget*, gpointer self);
    static gboolean on_configure(GtkWidget*, GdkEventConfigure* event, gpointer self);
    static void on_webview_allocate(GtkWidget*, GdkRectangle* allocation, gpointer self);
    static gboolean on_webview_button(GtkWidget*, GdkEventButton* event, gpointer self);
    static void on_active_changed(GObject*, GParamSpec*, gpointer self);
    static void on_scale_changed(GObject*, GParamSpec*, gpointer self);
    static void on_theme_changed(GObject*, GParamSpec*, gpointer self);
    static void on_realize(GtkWidget*, gpointer self);
    static gboolean on_map(GtkWidget*, GdkEvent*, gpointer self);

    // The one way window callbacks reach the host; an exception must not unwind through GTK.
    void emit(const WindowEvent& event) {
        runtime::call_or_die([&] { observer_.on_window_event(event); });
    }
    void disconnect();
    // Shows the menu bar above the web view (none for no entries); the web view keeps its size.
    void show_menu_bar(const std::vector<MenuEntry>& entries, MenuObserver& observer);
    void release_popup();
    // Applies the content size limits to the window, whose client area also holds the menu bar.
    void apply_size_limits();
    // A new window opens no larger than its monitor's work area: before it is shown its client
    // area is fitted (in gtk_window_fit.cpp), and once the window manager has framed it, the
    // frame is. A minimum the work area cannot hold gives way.
    void fit_to_work_area(const std::optional<LogicalPosition>& position);
    void fit_frame_to_work_area();
    void fit_client_area(int width, int height, int room_width, int room_height);

    // Borrowed: the toplevel belongs to GTK's list of toplevels until it is destroyed, which is
    // ours to do (or the user's); not used once its destroy signal has come.
    GtkWidget* window_ = nullptr;
    WindowIcons icons_;
    // The box of the menu bar (when there is one) above the web view. Borrowed: the window
    // holds it.
    GtkWidget* content_ = nullptr;
    std::unique_ptr<MenuBarSlot> menu_bar_;
    int menu_bar_height_ = 0;
    // The application menu as last given, and whether the window shows its own menu instead.
    std::vector<MenuEntry> application_menu_;
    bool own_menu_ = false;
    // The latest context menu, until the next one or the window's end. Borrowed: its own
    // toplevel holds it, and it is ours to destroy.
    GtkWidget* popup_ = nullptr;
    // The press on the web view whose button is still down, for a menu popped up before its
    // release (in gtk_window_menu_bar.cpp).
    struct HeldPress {
        guint32 time = GDK_CURRENT_TIME;
        guint button = 0;
    };
    std::optional<HeldPress> held_press_;
    std::optional<LogicalSize> min_content_size_;
    // The work area the window opened on, until its frame has been fitted to it.
    std::optional<GdkRectangle> opening_work_area_;
    std::optional<LogicalSize> max_content_size_;
    std::unique_ptr<GtkWebView> webview_;
    // Declared after the web view: it lets go of the web view's signals first.
    std::unique_ptr<DragDropInterceptor> drag_drop_;
    WindowObserver& observer_;
    bool minimizable_ = true;
    bool maximizable_ = true;
    bool destroyed_ = false;
    std::optional<PhysicalSize> last_size_;
    std::optional<PhysicalPosition> last_position_;
    double last_scale_ = 0;
    std::optional<Theme> last_theme_;
    // Run by the first map event.
    std::function<void()> first_mapped_;
};

}  // namespace kelto::platform::gtk
