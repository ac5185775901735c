// The menu bar part of the application window.
#include "platform/gtk/gtk_menu_bar.hpp"
#include "platform/gtk/gtk_window.hpp"

namespace kelto::platform::gtk {

void GtkAppWindow::set_menu_bar(const std::vector<MenuEntry>& entries, MenuObserver& observer) {
    GtkWindow* window = GTK_WINDOW(window_);
    if (menu_bar_ != nullptr) {
        gtk_widget_destroy(menu_bar_);
        menu_bar_ = nullptr;
    }
    if (accelerators_ != nullptr) {
        gtk_window_remove_accel_group(window, accelerators_);
        g_object_unref(accelerators_);
        accelerators_ = nullptr;
    }
    int height = 0;
    if (!entries.empty()) {
        accelerators_ = gtk_accel_group_new();
        gtk_window_add_accel_group(window, accelerators_);
        menu_bar_ = build_menu_bar(entries, window, accelerators_, observer);
        gtk_box_pack_start(GTK_BOX(content_), menu_bar_, FALSE, FALSE, 0);
        gtk_widget_show_all(menu_bar_);
        gtk_widget_get_preferred_height(menu_bar_, nullptr, &height);
    }
    const int grown = height - menu_bar_height_;
    if (grown == 0) {
        return;
    }
    // The bar takes its room from the window, not from the web view.
    menu_bar_height_ = height;
    apply_size_limits();
    int width = 0;
    int total = 0;
    if (gtk_widget_get_realized(window_)) {
        gtk_window_get_size(window, &width, &total);
        gtk_window_resize(window, width, total + grown);
    } else {
        gtk_window_get_default_size(window, &width, &total);
        gtk_window_set_default_size(window, width, total + grown);
    }
}

}  // namespace kelto::platform::gtk
