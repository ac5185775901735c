#pragma once
#include <gtk/gtk.h>

#include <memory>
#include <optional>

#include "platform/gtk/gtk_webview.hpp"
#include "platform/platform.hpp"

namespace kelto::platform::gtk {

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

    WebView& webview() override { return *webview_; }
    void destroy() override;
    double scale_factor() const override;
    // In gtk_window_control.cpp.
    WindowState state() const override;
    std::optional<Monitor> current_monitor() const override;
    void set_maximized(bool maximized) override;

  private:
    static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer self);
    static void on_destroy(GtkWidget*, gpointer self);
    static gboolean on_configure(GtkWidget*, GdkEventConfigure* event, gpointer self);
    static void on_webview_allocate(GtkWidget*, GdkRectangle* allocation, gpointer self);
    static void on_active_changed(GObject*, GParamSpec*, gpointer self);
    static void on_scale_changed(GObject*, GParamSpec*, gpointer self);
    static void on_theme_changed(GObject*, GParamSpec*, gpointer self);
    static void on_realize(GtkWidget*, gpointer self);

    void emit(const WindowEvent& event) { observer_.on_window_event(event); }
    void disconnect();

    GtkWidget* window_ = nullptr;
    std::unique_ptr<GtkWebView> webview_;
    WindowObserver& observer_;
    bool minimizable_ = true;
    bool maximizable_ = true;
    bool destroyed_ = false;
    std::optional<PhysicalSize> last_size_;
    std::optional<PhysicalPosition> last_position_;
    double last_scale_ = 0;
    std::optional<Theme> last_theme_;
};

}  // namespace kelto::platform::gtk
