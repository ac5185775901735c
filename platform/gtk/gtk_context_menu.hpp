#pragma once
// The engine's own context menu for the page, without the entries whose action comes to nothing
// here: new windows and downloads are refused (gtk_webview_policies.cpp), so opening anything
// in a new window, and downloading or saving a link, an image, a video or an audio, are left out.
// Everything else stays as the engine offers it.
#include <webkit2/webkit2.h>

namespace kelto::platform::gtk {

void attach_context_menu_filter(WebKitWebView* view);

}  // namespace kelto::platform::gtk
