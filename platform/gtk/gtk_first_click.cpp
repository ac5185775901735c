#include "platform/gtk/gtk_first_click.hpp"

#include <gdk/gdkx.h>

#include <memory>

#include "platform/gtk/callback_data.hpp"
#include "platform/gtk/pending_source.hpp"

namespace kelto::platform::gtk {
namespace {

constexpr const char* kStateKey = "kelto-first-click";

struct FirstClickState {
    // Set when the window has become active and no press has come since.
    bool just_activated = false;
    // The window system's clock when the activation was seen: a press stamped no later than
    // that is the one that activated the window. Without such a clock, a press among the events
    // queued with the activation is taken for it (until the low-priority idle has run).
    bool has_activation_time = false;
    guint32 activation_time = 0;
    PendingSource settle_source;
    guint swallowed_button = 0;
};

FirstClickState& state_of(GtkWidget* webview) {
    return *static_cast<FirstClickState*>(g_object_get_data(G_OBJECT(webview), kStateKey));
}

gboolean settle(gpointer data) {
    auto& state = *static_cast<FirstClickState*>(data);
    state.just_activated = false;
    state.settle_source.ran();
    return G_SOURCE_REMOVE;
}

void on_active_changed(GObject* window, GParamSpec*, gpointer webview) {
    auto& state = state_of(GTK_WIDGET(webview));
    if (!gtk_window_is_active(GTK_WINDOW(window))) {
        return;
    }
    state.just_activated = true;
    GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(window));
    if (native != nullptr && GDK_IS_X11_WINDOW(native)) {
        state.has_activation_time = true;
        state.activation_time = gdk_x11_get_server_time(native);
        return;
    }
    state.has_activation_time = false;
    if (!state.settle_source.pending()) {
        state.settle_source.hold(g_idle_add_full(G_PRIORITY_LOW, settle, &state, nullptr));
    }
}

gboolean on_press(GtkWidget* webview, GdkEventButton* event, gpointer) {
    auto& state = state_of(webview);
    if (event->type != GDK_BUTTON_PRESS || !state.just_activated) {
        return FALSE;
    }
    state.just_activated = false;
    const bool activating =
        !state.has_activation_time || static_cast<gint32>(event->time - state.activation_time) <= 0;
    if (!activating) {
        return FALSE;
    }
    state.swallowed_button = event->button;
    return TRUE;
}

gboolean on_release(GtkWidget* webview, GdkEventButton* event, gpointer) {
    auto& state = state_of(webview);
    if (state.swallowed_button == 0 || event->button != state.swallowed_button) {
        return FALSE;
    }
    state.swallowed_button = 0;
    return TRUE;
}

}  // namespace

void swallow_activating_clicks(GtkWindow* window, GtkWidget* webview) {
    g_object_set_data_full(G_OBJECT(webview), kStateKey,
                           hand_over(std::make_unique<FirstClickState>()),
                           destroy_data<FirstClickState>);
    g_signal_connect_object(window, "notify::is-active", G_CALLBACK(on_active_changed), webview,
                            GConnectFlags{});
    g_signal_connect(webview, "button-press-event", G_CALLBACK(on_press), nullptr);
    g_signal_connect(webview, "button-release-event", G_CALLBACK(on_release), nullptr);
}

}  // namespace kelto::platform::gtk
