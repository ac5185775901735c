#include "host/acl/glob_match.hpp"

#include <fnmatch.h>

namespace kelto::host::acl {

bool glob_matches(const std::string& pattern, std::string_view text) {
    // fnmatch stops at the first NUL, which would let "main\0x" pass as "main".
    if (pattern.find('\0') != std::string::npos || text.find('\0') != std::string_view::npos) {
        return false;
    }
    const std::string terminated(text);
    return fnmatch(pattern.c_str(), terminated.c_str(), 0) == 0;
}

}  // namespace kelto::host::acl
