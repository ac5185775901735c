/*
 * Chooses a served asset's content type from its bytes, falling back to the path's extension.
 */
#include "host/scheme/asset_content_type.hpp"

#include "host/scheme/content_type_by_extension.hpp"
#include "runtime/content_sniff.hpp"

namespace kelto::host::scheme {

std::string_view asset_content_type(std::span<const std::uint8_t> bytes,
                                    std::string_view requested_path) {
    if (!requested_path.ends_with(".svg")) {
        // A "text/plain" guess falls through, so text requested as "a.css" is still announced as
        // "text/css".
        if (auto sniffed = runtime::sniff_content_type(bytes);
            sniffed && *sniffed != "text/plain") {
            return *sniffed;
        }
    }
    return content_type_by_extension(requested_path);
}

}  // namespace kelto::host::scheme
