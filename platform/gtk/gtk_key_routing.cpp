#include "platform/gtk/gtk_key_routing.hpp"

namespace kelto::platform::gtk {
namespace {

gboolean on_key_press(GtkWidget* widget, GdkEventKey* event, gpointer) {
    GtkWindow* window = GTK_WINDOW(widget);
    // The web view takes every key at first and hands the ones its page did not handle back
    // through the window once more; on that second pass it declines them, so they fall through
    // to the shortcuts here.
    if (gtk_window_propagate_key_event(window, event)) {
        return TRUE;
    }
    if (gtk_window_activate_key(window, event)) {
        return TRUE;
    }
    // The window's own key bindings; the default handler is skipped, since it would offer the
    // key to the focused widget a second time.
    gtk_bindings_activate_event(G_OBJECT(window), event);
    return TRUE;
}

}  // namespace

void route_keys_to_focus_first(GtkWindow* window) {
    g_signal_connect(window, "key-press-event", G_CALLBACK(on_key_press), nullptr);
}

}  // namespace kelto::platform::gtk
