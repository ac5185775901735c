#pragma once
#include <gtk/gtk.h>

namespace kelto::platform::gtk {

// Key presses reach the focused widget (the web view, and through it the page) before the
// window's shortcuts; only a key the focused widget leaves alone reaches the menu.
void route_keys_to_focus_first(GtkWindow* window);

}  // namespace kelto::platform::gtk
