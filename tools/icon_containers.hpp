#pragma once
// The Windows (.ico) and macOS (.icns) icon containers, each holding PNG-encoded images.
#include <cstdint>
#include <span>
#include <vector>

namespace kelto::tools {

// A square PNG image and its edge length in pixels.
struct SizedPng {
    std::uint32_t size;
    std::vector<std::uint8_t> png;
};

// Sizes 1 to 256.
std::vector<std::uint8_t> make_ico(std::span<const SizedPng> images);

// Sizes 128, 256, 512 and 1024 (the PNG-based icns element types).
std::vector<std::uint8_t> make_icns(std::span<const SizedPng> images);

}  // namespace kelto::tools
