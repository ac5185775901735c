#pragma once
// The content type a served asset is announced with.
#include <cstdint>
#include <span>
#include <string_view>

namespace kelto::host::scheme {

// The bytes' file signature decides first, unless it only says "text/plain" or the path asks for
// SVG (which the signatures would otherwise call XML); then the requested path's extension.
// `requested_path` is the normalised path that was asked for, not the asset key that answered.
std::string_view asset_content_type(std::span<const std::uint8_t> bytes,
                                    std::string_view requested_path);

}  // namespace kelto::host::scheme
