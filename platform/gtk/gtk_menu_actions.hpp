#pragma once
// The system actions of menu entries, carried out on one window.
#include <gtk/gtk.h>

#include "platform/menu.hpp"

namespace kelto::platform::gtk {

// Every action except raise_event and quit, which the caller reports to the host.
void perform_menu_action(MenuAction action, GtkWindow* window, const AboutInfo* about);

// The application's own windows: toplevels that carry a web view of ours.
void for_each_app_window(void (*visit)(GtkWindow*));

}  // namespace kelto::platform::gtk
