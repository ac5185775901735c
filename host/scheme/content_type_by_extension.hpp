#pragma once
// The content type a served path's extension implies.
#include <string_view>

namespace kelto::host::scheme {

// The extension is the text after the path's last "."; a path without "." is its own extension.
// Matching is exact and lower-case only; anything unknown is served as "text/html".
std::string_view content_type_by_extension(std::string_view path);

}  // namespace kelto::host::scheme
