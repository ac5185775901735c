#pragma once
// Turns a window entry into what the platform builds: the native window and its web view.
#include <string>
#include <vector>

#include "host/core/window_config.hpp"
#include "platform/desktop_queries.hpp"
#include "platform/shared_pixels.hpp"
#include "platform/web_view.hpp"
#include "platform/window.hpp"
#include "runtime/rgba_image.hpp"

namespace kelto::host {

// Keys that have no equivalent in the window system here (title-bar styles, button insets, window
// tabs, link previews, input accessory views...) are not carried over.
// A window without an icon of its own gets the default icon, and its picture at other sizes.
platform::WindowSpec make_window_spec(const WindowConfig& config,
                                      const std::vector<platform::Monitor>& monitors,
                                      const runtime::RgbaImage& default_icon,
                                      const std::vector<platform::SharedPixels>& default_sizes);

platform::WebViewSpec make_webview_spec(const WindowConfig& config, std::string resolved_url);

}  // namespace kelto::host
