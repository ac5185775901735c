/*
 * Maps the text after a path's last dot to a content type by scanning a fixed table. The returned
 * views point at string literals, so they stay valid for the whole run.
 */
#include "host/scheme/content_type_by_extension.hpp"

#include <array>
#include <utility>

namespace kelto::host::scheme {

namespace {

constexpr auto extension_types = std::to_array<std::pair<std::string_view, std::string_view>>({
    {"css", "text/css"},
    {"less", "text/css"},
    {"sass", "text/css"},
    {"styl", "text/css"},
    {"csv", "text/csv"},
    {"html", "text/html"},
    {"ico", "image/vnd.microsoft.icon"},
    {"js", "text/javascript"},
    {"mjs", "text/javascript"},
    {"json", "application/json"},
    {"jsonld", "application/ld+json"},
    {"mp4", "video/mp4"},
    {"bin", "application/octet-stream"},
    {"rtf", "application/rtf"},
    {"svg", "image/svg+xml"},
    {"txt", "text/plain"},
});

}  // namespace

std::string_view content_type_by_extension(std::string_view path) {
    const auto dot = path.rfind('.');
    // "app.min.js" gives "js". A dot in a folder counts too: "v1.2/page" gives "2/page", which
    // matches no entry and ends as "text/html".
    const auto extension = dot == std::string_view::npos ? path : path.substr(dot + 1);
    for (const auto& [known, type] : extension_types) {
        if (extension == known) {
            return type;
        }
    }
    return "text/html";
}

}  // namespace kelto::host::scheme
