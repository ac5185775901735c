#pragma once
// The origin a web view's local-scheme answers name in Access-Control-Allow-Origin.
#include <string>
#include <string_view>

namespace kelto::host::scheme {

// Fixed from the web view's initial address and kept for its lifetime, whatever it later shows:
// "null" for data: addresses, addresses without a host and text that is no absolute URL; else
// scheme://host, with ":port" only for a port that is not the scheme's default.
std::string webview_origin(std::string_view initial_address);

}  // namespace kelto::host::scheme
