#pragma once
// A minimal PNG writer: one 8-bit RGBA image, no filtering, zlib-compressed in one IDAT chunk.
#include <cstdint>
#include <span>
#include <vector>

namespace kelto::tools {

// rgba holds width x height x 4 bytes, rows from the top, straight alpha.
std::vector<std::uint8_t> encode_png(std::uint32_t width, std::uint32_t height,
                                     std::span<const std::uint8_t> rgba);

}  // namespace kelto::tools
