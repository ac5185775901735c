#pragma once
// The normalised form of a path asked of the local scheme, before any asset key is tried.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kelto::host::scheme {

// Drops one trailing "/", percent-decodes (invalid UTF-8 becomes U+FFFD), maps an empty path to
// "index.html" and drops one leading "/". The result is also what error texts and the content
// type by extension refer to.
std::string normalise_requested_path(std::string_view raw_path);

// A requested path as far as an answer needs it. A path too long to name any key of at most
// `longest_key` bytes is not decoded whole: `text` then holds only its end, which gives the same
// content type by extension as the whole normalised path would.
struct RequestedPath {
    std::string text;
    bool complete = true;
};
RequestedPath requested_path_for_keys(std::string_view raw_path, std::size_t longest_key);

}  // namespace kelto::host::scheme
