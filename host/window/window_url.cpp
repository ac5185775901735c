/*
 * Turns a configured window address into one that can be loaded, putting the local origin before
 * anything that doesn't parse as a URL.
 */
#include "host/window/window_url.hpp"

#include "host/scheme/local_scheme.hpp"
#include "runtime/url.hpp"

namespace kelto::host {

std::string resolve_window_url(std::string_view url) {
    if (runtime::Url::parse(url)) {
        return std::string(url);
    }
    std::string resolved(scheme::local_origin);
    // "a.html" and "/a.html" give the same address; an empty one gives the origin and "/".
    if (!url.starts_with('/')) {
        resolved += '/';
    }
    resolved += url;
    return resolved;
}

}  // namespace kelto::host
