/*
 * Ties a submenu's role to GTK widgets. For the window role a handler on the submenu's "show"
 * signal rebuilds the list in place: it destroys the entries it tagged last time, then appends one
 * for each toplevel that belongs to a GtkAppWindow. The tag on each entry is the only state
 * carried from one opening to the next. The help role is a single layout setting made when the
 * role is applied.
 */
#include "platform/gtk/gtk_menu_roles.hpp"

#include "platform/gtk/gtk_window.hpp"

namespace kelto::platform::gtk {
namespace {

// Marks the entries the window list added, so that the next opening replaces them.
constexpr const char* kWindowListKey = "kelto-window-list-entry";

void list_windows(GtkWidget* menu, gpointer) {
    g_autoptr(GList) children = gtk_container_get_children(GTK_CONTAINER(menu));
    for (GList* node = children; node != nullptr; node = node->next) {
        // The child list is a separate copy, so destroying an entry does not upset the walk;
        // untagged entries stay.
        if (g_object_get_data(G_OBJECT(node->data), kWindowListKey) != nullptr) {
            gtk_widget_destroy(GTK_WIDGET(node->data));
        }
    }

    auto append = [menu](GtkWidget* entry) {
        g_object_set_data(G_OBJECT(entry), kWindowListKey, GINT_TO_POINTER(1));
        gtk_widget_show(entry);
        gtk_menu_shell_append(GTK_MENU_SHELL(menu), entry);
    };
    g_autoptr(GList) toplevels = gtk_window_list_toplevels();
    bool first = true;
    for (GList* node = toplevels; node != nullptr; node = node->next) {
        if (GtkAppWindow::from_widget(GTK_WIDGET(node->data)) == nullptr) {
            continue;
        }
        // The separator waits for the first window found, so a menu without windows gets none.
        if (std::exchange(first, false)) {
            append(gtk_separator_menu_item_new());
        }
        auto* window = GTK_WINDOW(node->data);
        const char* title = gtk_window_get_title(window);
        GtkWidget* entry = gtk_menu_item_new_with_label(title != nullptr ? title : "");
        // Disconnected by GLib if the window goes first.
        g_signal_connect_object(entry, "activate", G_CALLBACK(gtk_window_present), window,
                                G_CONNECT_SWAPPED);
        append(entry);
    }
}

}  // namespace

void apply_role(MenuEntry::Role role, GtkMenuItem* item) {
    switch (role) {
        case MenuEntry::Role::windows:
            // The handler goes on the submenu, not the item, so the submenu must be attached
            // before this call.
            g_signal_connect(gtk_menu_item_get_submenu(item), "show", G_CALLBACK(list_windows),
                             nullptr);
            break;
        case MenuEntry::Role::help:
            // GTK keeps this for exactly this use, though it no longer recommends it.
            G_GNUC_BEGIN_IGNORE_DEPRECATIONS
            gtk_menu_item_set_right_justified(item, TRUE);
            G_GNUC_END_IGNORE_DEPRECATIONS
            break;
        case MenuEntry::Role::none:
            break;
    }
}

}  // namespace kelto::platform::gtk
