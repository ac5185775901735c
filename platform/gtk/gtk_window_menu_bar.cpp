// The menus of the application window: its menu bar and its context menu.
#include <cmath>

#include "platform/geometry.hpp"
#include "platform/gtk/gtk_menu_bar.hpp"
#include "platform/gtk/gtk_window.hpp"
#include "platform/menu.hpp"

namespace kelto::platform::gtk {

// Builds and swaps the window's menu bar and pops up its context menu. The application menu is
// stored even while the window shows its own, so it can come back later; both setters end in
// show_menu_bar, which replaces bar and shortcuts together and resizes the window by the change in
// bar height. The context menu is separate: popup_ holds at most one, and release_popup destroys
// it before the next is built.
void GtkAppWindow::set_application_menu_bar(const std::vector<MenuEntry>& entries,
                                            MenuObserver& observer) {
    application_menu_ = entries;
    if (!own_menu_) {
        show_menu_bar(application_menu_, observer);
    }
}

// An empty list differs from no list: it counts as the window's own menu, so no bar is shown and
// later application menus are only stored. With no list, the stored application menu returns.
void GtkAppWindow::set_window_menu(std::optional<std::vector<MenuEntry>> entries,
                                   MenuObserver& observer) {
    own_menu_ = entries.has_value();
    show_menu_bar(entries ? *entries : application_menu_, observer);
}

void GtkAppWindow::release_popup() {
    if (popup_ != nullptr) {
        gtk_widget_destroy(popup_);
        popup_ = nullptr;
    }
}

std::expected<void, std::string> GtkAppWindow::popup_menu(std::vector<MenuEntry> entries,
                                                          std::optional<LogicalPosition> position,
                                                          MenuObserver& observer) {
    GdkWindow* surface = gtk_widget_get_window(window_);
    if (surface == nullptr || !gtk_widget_get_mapped(window_)) {
        return std::unexpected(std::string("the window is not shown"));
    }
    GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(window_));
    GdkDevice* pointer = seat != nullptr ? gdk_seat_get_pointer(seat) : nullptr;
    if (pointer == nullptr) {
        return std::unexpected(std::string("no pointer to pop the menu up with"));
    }
    GdkRectangle anchor{.x = 0, .y = 0, .width = 1, .height = 1};
    if (position) {
        // Measured from the web view, where the page's own coordinates start; the window's
        // client area begins above it, at the menu bar.
        int view_x = 0;
        int view_y = 0;
        gtk_widget_translate_coordinates(webview_->widget(), window_, 0, 0, &view_x, &view_y);
        anchor.x = view_x + static_cast<int>(std::lround(position->x));
        anchor.y = view_y + static_cast<int>(std::lround(position->y));
    } else {
        gdk_window_get_device_position(surface, pointer, &anchor.x, &anchor.y, nullptr);
    }
    release_popup();
    popup_ = build_popup_menu(entries, GTK_WINDOW(window_), observer);
    gtk_menu_attach_to_widget(GTK_MENU(popup_), window_, nullptr);
    gtk_widget_show_all(popup_);
    // A popup made outside any input event still needs one to take the pointer grab from. A
    // page's menu for a press (its context menu) often comes before the button's release: the
    // press is then the trigger, so that the menu treats that release as the end of a click and
    // stays open. Stamped with the current time instead, the release would seem to end a long
    // press away from every item and close the menu at once.
    g_autoptr(GdkEvent) trigger = gdk_event_new(GDK_BUTTON_PRESS);
    trigger->button.window = GDK_WINDOW(g_object_ref(surface));
    trigger->button.time = held_press_ ? held_press_->time : GDK_CURRENT_TIME;
    trigger->button.button = held_press_ ? held_press_->button : 3;
    // The release goes to the menu, which now holds the pointer.
    held_press_.reset();
    gdk_event_set_device(trigger, pointer);
    gtk_menu_popup_at_rect(GTK_MENU(popup_), surface, &anchor, GDK_GRAVITY_NORTH_WEST,
                           GDK_GRAVITY_NORTH_WEST, trigger);
    if (!gtk_widget_get_visible(popup_)) {
        release_popup();
        return std::unexpected(std::string("the window system did not show the menu"));
    }
    return {};
}

void GtkAppWindow::show_menu_bar(const std::vector<MenuEntry>& entries, MenuObserver& observer) {
    if (destroyed_) {
        return;
    }
    GtkWindow* window = GTK_WINDOW(window_);
    const int height = menu_bar_->show(entries, observer);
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
