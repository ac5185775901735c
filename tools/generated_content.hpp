#pragma once
// What the build-time generators write into the program: the asset table made from ui/, the
// default window icon's pixels and the window icon's other sizes. The generated sources include
// this header, so a generator that drifts from it fails to compile.
#include <cstdint>
#include <span>

#include "host/core/embedded_asset_table.hpp"

namespace kelto::generated {

inline constexpr std::uint32_t kWindowIconSize = 32;

// One entry per file of the front-end directory, sorted by key.
std::span<const host::EmbeddedAsset> embedded_assets();

// kWindowIconSize x kWindowIconSize pixels, RGBA, rows from the top, straight alpha.
std::span<const std::uint8_t> window_icon_rgba();

// The same picture drawn at another edge length, its pixels (as above) one brotli stream.
struct CompressedIcon {
    std::uint32_t edge;
    std::span<const std::uint8_t> rgba_stream;
};

// The window icon's other sizes that the desktop draws window icons at (task bars, window
// switchers), ascending: those of the packaging icons up to kLargestWindowIcon.
inline constexpr std::uint32_t kLargestWindowIcon = 256;
std::span<const CompressedIcon> window_icon_sizes();

}  // namespace kelto::generated
