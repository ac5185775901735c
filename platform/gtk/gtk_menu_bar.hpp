#pragma once
// Shows the application menu as a GTK menu bar with shortcuts, and carries out the actions of its
// system entries on the window it belongs to.
#include <gtk/gtk.h>

#include <vector>

#include "platform/menu.hpp"

namespace kelto::platform::gtk {

// A menu bar for `window` built from `entries`, with the shortcuts in `accelerators`, which the
// caller attaches to the window.
GtkWidget* build_menu_bar(const std::vector<MenuEntry>& entries, GtkWindow* window,
                          GtkAccelGroup* accelerators, MenuObserver& observer);

// A context menu for `window` built from `entries`; shortcuts are shown by the menu bar only.
GtkWidget* build_popup_menu(const std::vector<MenuEntry>& entries, GtkWindow* window,
                            MenuObserver& observer);

}  // namespace kelto::platform::gtk
