#include "platform/gtk/gtk_first_click.hpp"

namespace kelto::platform::gtk {
namespace {

constexpr const char* kStateKey = "kelto-first-click";

struct FirstClickState {
    // Set when the window has just become active and the events queued with that change have
    // not all been handled yet: a press among them is the one that activated the window.
    bool just_activated = false;
    guint settle_source = 0;
    guint swallowed_button = 0;
};

FirstClickState& state_of(GtkWidget* webview) {
    return *static_cast<FirstClickState*>(g_object_get_data(G_OBJECT(webview), kStateKey));
}

gboolean settle(gpointer data) {
    auto& state = *static_cast<FirstClickState*>(data);
    state.just_activated = false;
    state.settle_source = 0;
    return G_SOURCE_REMOVE;
}

void on_active_changed(GObject* window, GParamSpec*, gpointer webview) {
    auto& state = state_of(GTK_WIDGET(webview));
    if (!gtk_window_is_active(GTK_WINDOW(window))) {
        return;
    }
    // The window manager gives the focus before it lets the activating press through, so the
    // press follows in the same batch of window-system events; the low-priority idle runs only
    // once that batch is handled.
    state.just_activated = true;
    if (state.settle_source == 0) {
        state.settle_source = g_idle_add_full(G_PRIORITY_LOW, settle, &state, nullptr);
    }
}

gboolean on_press(GtkWidget* webview, GdkEventButton* event, gpointer) {
    auto& state = state_of(webview);
    if (event->type != GDK_BUTTON_PRESS || !state.just_activated) {
        return FALSE;
    }
    state.just_activated = false;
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

void free_state(gpointer data) {
    auto* state = static_cast<FirstClickState*>(data);
    if (state->settle_source != 0) {
        g_source_remove(state->settle_source);
    }
    delete state;
}

}  // namespace

void swallow_activating_clicks(GtkWindow* window, GtkWidget* webview) {
    g_object_set_data_full(G_OBJECT(webview), kStateKey, new FirstClickState, free_state);
    g_signal_connect_object(window, "notify::is-active", G_CALLBACK(on_active_changed), webview,
                            GConnectFlags{});
    g_signal_connect(webview, "button-press-event", G_CALLBACK(on_press), nullptr);
    g_signal_connect(webview, "button-release-event", G_CALLBACK(on_release), nullptr);
}

}  // namespace kelto::platform::gtk
