#include "host/scheme/requested_path.hpp"

#include "runtime/percent.hpp"
#include "runtime/utf8.hpp"

namespace kelto::host::scheme {

std::string normalise_requested_path(std::string_view raw_path) {
    if (raw_path.ends_with('/')) {
        raw_path.remove_suffix(1);
    }
    std::string path = runtime::utf8_lossy(runtime::percent_decode(raw_path));
    if (path.empty()) {
        return "index.html";
    }
    if (path.starts_with('/')) {
        path.erase(0, 1);
    }
    return path;
}

}  // namespace kelto::host::scheme
