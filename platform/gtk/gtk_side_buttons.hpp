#pragma once
// The mouse's back and forward buttons (GTK buttons 8 and 9) never reach the engine: the page
// gets a synthetic mousedown and mouseup for them, and an uncancelled mouseup moves one step
// back or forward in the page's history.
#include <webkit2/webkit2.h>

namespace kelto::platform::gtk {

void attach_side_buttons(WebKitWebView* view);

}  // namespace kelto::platform::gtk
