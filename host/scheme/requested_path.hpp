#pragma once
// The normalised form of a path asked of the local scheme, before any asset key is tried.
#include <string>
#include <string_view>

namespace kelto::host::scheme {

// Drops one trailing "/", percent-decodes (invalid UTF-8 becomes U+FFFD), maps an empty path to
// "index.html" and drops one leading "/". The result is also what error texts and the content
// type by extension refer to.
std::string normalise_requested_path(std::string_view raw_path);

}  // namespace kelto::host::scheme
