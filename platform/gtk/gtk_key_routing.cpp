#include "platform/gtk/gtk_key_routing.hpp"

namespace kelto::platform::gtk {
namespace {

// Whether `widget` is or holds a shown menu bar. The window's widget tree is ours and shallow.
bool holds_menu_bar(GtkWidget* widget) {
    if (!gtk_widget_get_visible(widget)) {
        return false;
    }
    if (GTK_IS_MENU_BAR(widget)) {
        return true;
    }
    if (!GTK_IS_CONTAINER(widget)) {
        return false;
    }
    g_autoptr(GList) children = gtk_container_get_children(GTK_CONTAINER(widget));
    for (GList* node = children; node != nullptr; node = node->next) {
        if (holds_menu_bar(GTK_WIDGET(node->data))) {
            return true;
        }
    }
    return false;
}

// The key that opens the menu bar from the keyboard (F10 unless the settings say otherwise).
bool is_menu_bar_key(const GdkEventKey* event) {
    g_autofree gchar* accelerator = nullptr;
    g_object_get(gtk_settings_get_default(), "gtk-menu-bar-accel", &accelerator, nullptr);
    guint keyval = 0;
    GdkModifierType modifiers{};
    if (accelerator != nullptr) {
        gtk_accelerator_parse(accelerator, &keyval, &modifiers);
    }
    const guint mask = gtk_accelerator_get_default_mod_mask();
    return keyval != 0 && event->keyval == keyval &&
           (event->state & mask) == (static_cast<guint>(modifiers) & mask);
}

gboolean on_key_press(GtkWidget* widget, GdkEventKey* event, gpointer) {
    GtkWindow* window = GTK_WINDOW(widget);
    // The key that opens the menu bar belongs to the desktop, as in every GTK window: it goes to
    // the menu bar's own handler on the window, which runs after this one, before any widget
    // sees it. Handed back later by the web view, it would no longer open the bar on Wayland.
    if (is_menu_bar_key(event) && holds_menu_bar(widget)) {
        return FALSE;
    }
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
