#pragma once
// What the page may do, decided for the engine: navigations stay in the window, new windows and
// downloads come to nothing, page dialogs stay silent, camera and microphone ask the user, and a
// crashed page is loaded again.
#include <webkit2/webkit2.h>

namespace kelto::platform::gtk {

void attach_webview_policies(WebKitWebView* view);

}  // namespace kelto::platform::gtk
