/*
 * Wraps a GTK top-level window that holds a menu bar slot and a web view, and reports what happens
 * to it as window events. The constructor sets everything up without showing the window; show()
 * then maps it, and work that needs a native or mapped window waits for the realize and map
 * handlers. The static handlers get the object back from their data pointer, convert logical GTK
 * units to physical pixels and emit an event, in several cases only if the value differs from the
 * last one kept. Closing is left to the host, and on_destroy() and the destructor share the
 * teardown, with destroyed_ keeping it from running twice.
 */
#include "platform/gtk/gtk_window.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "platform/gtk/gtk_first_click.hpp"
#include "platform/gtk/gtk_key_routing.hpp"

namespace kelto::platform::gtk {
namespace {

// Either sign is enough for dark: the application preference, or a theme name with a dark ending
// such as "Adwaita-dark" or "Adwaita:dark".
Theme current_theme() {
    GtkSettings* settings = gtk_settings_get_default();
    gboolean prefer_dark = FALSE;
    g_autofree gchar* theme_name = nullptr;
    g_object_get(settings, "gtk-application-prefer-dark-theme", &prefer_dark, "gtk-theme-name",
                 &theme_name, nullptr);
    const std::string name = theme_name != nullptr ? theme_name : "";
    const bool dark = prefer_dark || name.ends_with("-dark") || name.ends_with(":dark");
    return dark ? Theme::dark : Theme::light;
}

constexpr const char* kAppWindowKey = "kelto-app-window";

// The native window's own background, seen wherever the web view has not painted (yet).
void set_background(GtkWidget* window, const Rgba& color) {
    char css[96];
    // The alpha is written as a whole part and thousandths, in integers, because %f would use the
    // locale's decimal comma and break the CSS. Alpha 255 gives 1 and 000, so "1.000"; alpha 128
    // gives 0 and 128 * 1000 / 255 = 501, so "0.501".
    std::snprintf(css, sizeof css, "window { background-color: rgba(%d, %d, %d, %d.%03d); }",
                  color.red, color.green, color.blue, color.alpha / 255,
                  color.alpha % 255 * 1000 / 255);
    g_autoptr(GtkCssProvider) provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, css, -1, nullptr);
    gtk_style_context_add_provider(gtk_widget_get_style_context(window),
                                   GTK_STYLE_PROVIDER(provider),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

// GTK 3 measures in logical units while the events carry physical pixels: a width of 800 at scale
// 2 becomes 1600.
std::int32_t to_physical(double logical, double scale) {
    return static_cast<std::int32_t>(std::lround(logical * scale));
}

}  // namespace

GtkAppWindow::GtkAppWindow(const WindowSpec& spec, std::unique_ptr<GtkWebView> webview,
                           WindowObserver& observer)
    : icons_(spec.icon, spec.icon_sizes), webview_(std::move(webview)), observer_(observer) {
    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWindow* window = GTK_WINDOW(window_);
    gtk_window_set_title(window, spec.title.c_str());
    gtk_window_set_default_size(window, static_cast<int>(std::lround(spec.content_size.width)),
                                static_cast<int>(std::lround(spec.content_size.height)));

    // Kept in fields because apply_size_limits() adds the menu bar's height to them, so it can be
    // run again with another height.
    min_content_size_ = spec.min_content_size;
    max_content_size_ = spec.max_content_size;
    apply_size_limits();
    if (spec.position) {
        gtk_window_move(window, static_cast<int>(std::lround(spec.position->x)),
                        static_cast<int>(std::lround(spec.position->y)));
    } else {
        // The window system's own centring.
        gtk_window_set_position(window, GTK_WIN_POS_CENTER);
    }
    gtk_window_set_resizable(window, spec.resizable);
    gtk_window_set_deletable(window, spec.closable);
    gtk_window_set_decorated(window, spec.decorations);
    gtk_window_set_keep_above(window, spec.always_on_top);
    gtk_window_set_keep_below(window, spec.always_on_bottom);
    gtk_window_set_skip_taskbar_hint(window, spec.skip_taskbar);
    gtk_window_set_accept_focus(window, spec.focusable);
    if (spec.visible_on_all_workspaces) {
        gtk_window_stick(window);
    }
    if (spec.background_color) {
        set_background(window_, *spec.background_color);
    }
    // Every size the icon comes in, so that the window manager picks the one it draws (a task
    // bar's, a window switcher's) rather than scaling one up; the large ones once it is mapped.
    icons_.set_small(window);
    // Only remembered here: withholding these functions needs the native window, which exists from
    // on_realize() on.
    minimizable_ = spec.minimizable;
    maximizable_ = spec.maximizable;

    content_ = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    // Packed from the bottom with expand and fill, so the web view takes all the height that a
    // menu bar above it leaves.
    gtk_box_pack_end(GTK_BOX(content_), webview_->widget(), TRUE, TRUE, 0);
    gtk_container_add(GTK_CONTAINER(window_), content_);
    // Shows the box alone. The web view and the window itself stay hidden until show().
    gtk_widget_show(content_);
    menu_bar_ = std::make_unique<MenuBarSlot>(window, GTK_BOX(content_));
    g_object_set_data(G_OBJECT(window_), kAppWindowKey, this);
    route_keys_to_focus_first(window);
    if (!spec.accept_first_mouse) {
        swallow_activating_clicks(window, webview_->widget());
    }
    if (spec.drag_drop_enabled) {
        // The callback captures this window, so the interceptor must not outlive it; drag_drop_
        // owns it for that reason.
        drag_drop_ = std::make_unique<DragDropInterceptor>(
            webview_->widget(), [this](const WindowEvent& event) { emit(event); });
    }

    g_signal_connect(window_, "delete-event", G_CALLBACK(on_delete), this);
    g_signal_connect(window_, "destroy", G_CALLBACK(on_destroy), this);
    g_signal_connect(window_, "configure-event", G_CALLBACK(on_configure), this);
    g_signal_connect(window_, "realize", G_CALLBACK(on_realize), this);
    g_signal_connect(window_, "map-event", G_CALLBACK(on_map), this);
    g_signal_connect(window_, "notify::is-active", G_CALLBACK(on_active_changed), this);
    g_signal_connect(window_, "notify::scale-factor", G_CALLBACK(on_scale_changed), this);
    // Sizes are taken from the web view, not the window, so that a menu bar's height is not
    // counted as content.
    g_signal_connect(webview_->widget(), "size-allocate", G_CALLBACK(on_webview_allocate), this);
    g_signal_connect(webview_->widget(), "button-press-event", G_CALLBACK(on_webview_button), this);
    g_signal_connect(webview_->widget(), "button-release-event", G_CALLBACK(on_webview_button),
                     this);
    // The settings object is shared by the whole process and outlives this window, so disconnect()
    // has to remove these handlers as well.
    GtkSettings* settings = gtk_settings_get_default();
    g_signal_connect(settings, "notify::gtk-application-prefer-dark-theme",
                     G_CALLBACK(on_theme_changed), this);
    g_signal_connect(settings, "notify::gtk-theme-name", G_CALLBACK(on_theme_changed), this);
    // Starting values for the handlers that compare, so that the first notification is reported
    // only if something really changed.
    last_scale_ = scale_factor();
    last_theme_ = current_theme();
}

void GtkAppWindow::show(const WindowSpec& spec) {
    GtkWindow* window = GTK_WINDOW(window_);
    // Done even for a window that stays hidden: showing the top-level later is then enough to
    // bring the page up with it.
    gtk_widget_show(webview_->widget());
    gtk_widget_grab_focus(webview_->widget());
    // GTK remembers this request on an unmapped window and applies it at mapping, so the window
    // need not appear at its normal size first.
    if (spec.fullscreen) {
        gtk_window_fullscreen(window);
    }
    if (!spec.visible) {
        return;
    }
    // A fullscreen or maximized window gets its size from the window manager, so there is nothing
    // to fit.
    if (!spec.fullscreen && !spec.maximized) {
        fit_to_work_area(spec.position);
    }
    // Without focus the window still comes to the front, but must not take the focus as it maps.
    gtk_window_set_focus_on_map(window, spec.focus);
    gtk_widget_show(window_);
    if (spec.focus) {
        gtk_window_present(window);
    } else {
        // gtk_window_present() would ask for the focus, so the native window is raised directly.
        // It exists only because gtk_widget_show() has just realized it, hence the order.
        gdk_window_raise(gtk_widget_get_window(window_));
    }
    if (spec.maximized && !gtk_window_is_maximized(window)) {
        gtk_window_maximize(window);
    }
}

// Runs the callback at once if the window is already mapped, otherwise leaves it for on_map().
// There is one slot: a second call before the mapping replaces the first callback.
void GtkAppWindow::when_first_mapped(std::function<void()> then) {
    if (gtk_widget_get_mapped(window_)) {
        then();
        return;
    }
    first_mapped_ = std::move(then);
}

// Limits are given for the content, while the hints also cover the menu bar: a minimum of 400 by
// 300 with a bar of 30 becomes 400 by 330. A limit that is not set leaves its flag out, and GTK
// then ignores the zeros in the geometry.
void GtkAppWindow::apply_size_limits() {
    GdkGeometry geometry{};
    int hints = 0;
    if (min_content_size_) {
        geometry.min_width = static_cast<int>(std::lround(min_content_size_->width));
        geometry.min_height =
            static_cast<int>(std::lround(min_content_size_->height)) + menu_bar_height_;
        hints |= GDK_HINT_MIN_SIZE;
    }
    if (max_content_size_) {
        // A huge or infinite maximum is capped before the cast, since a double beyond int's range
        // has no defined conversion. Half the range also leaves room to add the menu bar's height
        // without overflow.
        constexpr double kUnbounded = G_MAXINT / 2;
        geometry.max_width =
            static_cast<int>(std::min(std::round(max_content_size_->width), kUnbounded));
        geometry.max_height =
            static_cast<int>(std::min(std::round(max_content_size_->height), kUnbounded)) +
            menu_bar_height_;
        hints |= GDK_HINT_MAX_SIZE;
    }
    gtk_window_set_geometry_hints(GTK_WINDOW(window_), nullptr, &geometry,
                                  static_cast<GdkWindowHints>(hints));
}

// Gives null for a widget that carries no such key, which includes a window that disconnect() has
// already been through.
GtkAppWindow* GtkAppWindow::from_widget(GtkWidget* widget) {
    return static_cast<GtkAppWindow*>(g_object_get_data(G_OBJECT(widget), kAppWindowKey));
}

GtkAppWindow::~GtkAppWindow() {
    release_popup();
    // Skipped if GTK destroyed the window first, as on_destroy() has then done the same work. Here
    // the handlers go before the widget does, so on_destroy() does not run and no Destroyed event
    // is emitted from the destructor.
    if (!destroyed_) {
        disconnect();
        webview_->end_web_process();
        gtk_widget_destroy(window_);
    }
}

// Removes every handler whose data is this object, so window_ and the web view's widget must still
// exist when it is called. The key goes too, so from_widget() cannot return a window on its way
// out.
void GtkAppWindow::disconnect() {
    g_object_set_data(G_OBJECT(window_), kAppWindowKey, nullptr);
    g_signal_handlers_disconnect_by_data(window_, this);
    g_signal_handlers_disconnect_by_data(webview_->widget(), this);
    g_signal_handlers_disconnect_by_data(gtk_settings_get_default(), this);
}

// Unlike the destructor, this leaves the handlers connected, so on_destroy() runs and the observer
// hears of it. A second call does nothing.
void GtkAppWindow::destroy() {
    if (!destroyed_) {
        gtk_widget_destroy(window_);
    }
}

double GtkAppWindow::scale_factor() const {
    return gtk_widget_get_scale_factor(window_);
}

gboolean GtkAppWindow::on_delete(GtkWidget*, GdkEvent*, gpointer self) {
    // The host decides whether the window closes.
    static_cast<GtkAppWindow*>(self)->emit(window_event::CloseRequested{});
    // TRUE stops GTK's default answer to a close request, which is to destroy the window.
    return TRUE;
}

void GtkAppWindow::on_destroy(GtkWidget*, gpointer self) {
    auto* window = static_cast<GtkAppWindow*>(self);
    // Set first, so that neither destroy() nor the destructor destroys the widget again, even when
    // reached from the Destroyed event below.
    window->destroyed_ = true;
    window->icons_.cancel();
    // The toolkit has unmapped and destroyed the native window by now, but its requests wait in
    // the display connection until the loop's next turn, which closing the last window never
    // reaches: the window would stay on the screen until the process ends. Sent now, it leaves
    // the screen before the page's process is ended.
    gdk_display_flush(gtk_widget_get_display(window->window_));
    // Before the toolkit destroys the web view, which only asks its process to close the page.
    window->webview_->end_web_process();
    window->release_popup();
    window->disconnect();
    // Emitted last, once the popup, the web process and the handlers have been dealt with.
    window->emit(window_event::Destroyed{});
}

gboolean GtkAppWindow::on_configure(GtkWidget* widget, GdkEventConfigure*, gpointer self) {
    auto* window = static_cast<GtkAppWindow*>(self);
    const double scale = window->scale_factor();
    // The frame's corner, the point outer_position reports: the event itself gives the client
    // area's.
    const GdkRectangle frame = frame_extents(gtk_widget_get_window(widget));
    const PhysicalPosition position{to_physical(frame.x, scale), to_physical(frame.y, scale)};
    // The first configure event only records where the window is; Moved is emitted from the second
    // on, and only if the corner differs. A resize that leaves the corner in place is therefore
    // silent.
    if (window->last_position_ && *window->last_position_ != position) {
        window->emit(window_event::Moved{position});
    }
    window->last_position_ = position;
    return FALSE;
}

gboolean GtkAppWindow::on_webview_button(GtkWidget*, GdkEventButton* event, gpointer self) {
    auto* window = static_cast<GtkAppWindow*>(self);
    // Double and triple clicks have event types of their own, sent in addition to the plain press,
    // and fall through both branches. A second button pressed meanwhile replaces the record, and
    // releasing either one clears it.
    if (event->type == GDK_BUTTON_PRESS) {
        window->held_press_ = HeldPress{.time = event->time, .button = event->button};
    } else if (event->type == GDK_BUTTON_RELEASE) {
        window->held_press_.reset();
    }
    // FALSE passes the click on, so the page still receives it.
    return FALSE;
}

void GtkAppWindow::on_webview_allocate(GtkWidget*, GdkRectangle* allocation, gpointer self) {
    auto* window = static_cast<GtkAppWindow*>(self);
    const double scale = window->scale_factor();
    const PhysicalSize size{static_cast<std::uint32_t>(to_physical(allocation->width, scale)),
                            static_cast<std::uint32_t>(to_physical(allocation->height, scale))};
    // GTK may allocate again without any change in size, so equal sizes are dropped here.
    if (window->last_size_ != size) {
        window->last_size_ = size;
        window->emit(window_event::Resized{size});
    }
}

void GtkAppWindow::on_active_changed(GObject*, GParamSpec*, gpointer self) {
    auto* window = static_cast<GtkAppWindow*>(self);
    window->emit(window_event::Focused{gtk_window_is_active(GTK_WINDOW(window->window_)) != 0});
}

void GtkAppWindow::on_scale_changed(GObject*, GParamSpec*, gpointer self) {
    auto* window = static_cast<GtkAppWindow*>(self);
    const double scale = window->scale_factor();
    // GTK 3 scale factors are whole numbers, so a real change is at least 1 and far above this
    // tolerance.
    if (std::abs(scale - window->last_scale_) < 0x1p-52) {
        return;
    }
    window->last_scale_ = scale;
    GtkAllocation allocation;
    gtk_widget_get_allocation(window->webview_->widget(), &allocation);
    // The new physical size travels with the scale because the logical one may stay as it is: 800
    // by 600 going from scale 1 to 2 is now 1600 by 1200.
    window->emit(window_event::ScaleFactorChanged{
        scale,
        {static_cast<std::uint32_t>(to_physical(allocation.width, scale)),
         static_cast<std::uint32_t>(to_physical(allocation.height, scale))}});
}

void GtkAppWindow::on_theme_changed(GObject*, GParamSpec*, gpointer self) {
    auto* window = static_cast<GtkAppWindow*>(self);
    const Theme theme = current_theme();
    // Two settings lead here, and changing a theme can touch both. The comparison makes that one
    // event, and none when the theme goes from one light name to another.
    if (window->last_theme_ != theme) {
        window->last_theme_ = theme;
        window->emit(window_event::ThemeChanged{theme});
    }
}

gboolean GtkAppWindow::on_map(GtkWidget* widget, GdkEvent*, gpointer self) {
    auto* window = static_cast<GtkAppWindow*>(self);
    window->fit_frame_to_work_area();
    window->icons_.set_all_when_idle(GTK_WINDOW(widget));
    // A window is mapped again each time it is shown after being hidden, but the callback is for
    // the first time only. It is taken out before it runs, so it may call when_first_mapped()
    // itself.
    if (auto then = std::exchange(window->first_mapped_, nullptr)) {
        runtime::call_or_die(then);
    }
    return FALSE;
}

void GtkAppWindow::on_realize(GtkWidget* widget, gpointer self) {
    auto* window = static_cast<GtkAppWindow*>(self);
    // With both allowed the window manager's defaults are left alone.
    if (window->minimizable_ && window->maximizable_) {
        return;
    }
    // Window-manager functions are the only way to withhold minimize and maximize on X11.
    int functions = GDK_FUNC_MOVE | GDK_FUNC_CLOSE;
    // The list replaces the defaults, so each permitted function must be named. A resizable window
    // that may maximize but not minimize ends up with move, close, resize and maximize.
    if (gtk_window_get_resizable(GTK_WINDOW(widget))) {
        functions |= GDK_FUNC_RESIZE;
    }
    if (window->minimizable_) {
        functions |= GDK_FUNC_MINIMIZE;
    }
    if (window->maximizable_) {
        functions |= GDK_FUNC_MAXIMIZE;
    }
    gdk_window_set_functions(gtk_widget_get_window(widget), static_cast<GdkWMFunction>(functions));
}

}  // namespace kelto::platform::gtk
