#pragma once
#include <gtk/gtk.h>

namespace kelto::platform::gtk {

// A click that activates the inactive window only activates it: the press and its release do
// not reach the web view.
void swallow_activating_clicks(GtkWindow* window, GtkWidget* webview);

}  // namespace kelto::platform::gtk
