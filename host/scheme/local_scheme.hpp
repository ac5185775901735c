#pragma once
// Names under which the embedded pages are reachable from web views.
#include <string_view>

namespace kelto::host::scheme {

inline constexpr std::string_view local_scheme_name = "shell";
// Requests that begin with anything else are answered as if they asked for the root.
inline constexpr std::string_view local_origin = "shell://localhost";

}  // namespace kelto::host::scheme
