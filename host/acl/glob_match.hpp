#pragma once
// Glob patterns for window and web view labels and for remote URLs.
#include <string>
#include <string_view>

namespace kelto::host::acl {

// fnmatch(3) without flags: "*" any run, "?" one character, bracket classes; case-sensitive, and
// "/" and a leading "." need no literal match. Text or a pattern holding a NUL never matches.
bool glob_matches(const std::string& pattern, std::string_view text);

// A remote execution context's pattern is the same glob, applied to the caller's whole URL text
// (scheme, authority, path, query and fragment), so "https://apps.kelto.example/*" accepts every
// page of that host.
inline bool url_pattern_matches(const std::string& pattern, std::string_view url) {
    return glob_matches(pattern, url);
}

}  // namespace kelto::host::acl
