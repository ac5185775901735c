#pragma once
#include <string>
#include <string_view>

namespace kelto::host {

// An absolute URL (an external http(s) page, or a page of another scheme) is loaded unchanged;
// anything else is the path of an embedded page, served by the local content scheme.
std::string resolve_window_url(std::string_view url);

}  // namespace kelto::host
