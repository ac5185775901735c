#pragma once
// What this desktop makes of the Window and Help roles of a submenu.
#include <gtk/gtk.h>

#include "platform/menu.hpp"
#include "platform/window.hpp"

namespace kelto::platform::gtk {

// Window: the submenu ends with the application's open windows, listed afresh each time it opens;
// choosing one brings it to the front. Help: the submenu sits at the far end of the menu bar.
void apply_role(MenuEntry::Role role, GtkMenuItem* item);

}  // namespace kelto::platform::gtk
