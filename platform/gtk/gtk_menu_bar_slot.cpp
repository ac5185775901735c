#include "platform/gtk/gtk_menu_bar_slot.hpp"

#include <utility>

#include "platform/gtk/gtk_menu_bar.hpp"

namespace kelto::platform::gtk {

MenuBarSlot::MenuBarSlot(GtkWindow* window, GtkBox* content) : window_(window), content_(content) {}

MenuBarSlot::~MenuBarSlot() {
    // The bar itself goes with the window.
    if (bar_ != nullptr) {
        g_object_remove_weak_pointer(G_OBJECT(bar_), reinterpret_cast<gpointer*>(&bar_));
    }
}

void MenuBarSlot::remove() {
    if (GtkWidget* bar = std::exchange(bar_, nullptr); bar != nullptr) {
        g_object_remove_weak_pointer(G_OBJECT(bar), reinterpret_cast<gpointer*>(&bar_));
        // Destroying the bar destroys its items, each item its submenu, and each widget's
        // signal closures with it; the box held the only reference.
        gtk_widget_destroy(bar);
    }
    if (accelerators_) {
        gtk_window_remove_accel_group(window_, accelerators_.get());
        accelerators_.reset();
    }
}

int MenuBarSlot::show(const std::vector<MenuEntry>& entries, MenuObserver& observer) {
    remove();
    if (entries.empty()) {
        return 0;
    }
    accelerators_ = MainThreadRef<GtkAccelGroup>::adopt(gtk_accel_group_new());
    gtk_window_add_accel_group(window_, accelerators_.get());
    bar_ = build_menu_bar(entries, window_, accelerators_.get(), observer);
    g_object_add_weak_pointer(G_OBJECT(bar_), reinterpret_cast<gpointer*>(&bar_));
    gtk_box_pack_start(content_, bar_, FALSE, FALSE, 0);
    gtk_widget_show_all(bar_);
    int height = 0;
    gtk_widget_get_preferred_height(bar_, nullptr, &height);
    return height;
}

}  // namespace kelto::platform::gtk
