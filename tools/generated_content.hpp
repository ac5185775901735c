#pragma once
// What the build-time generators write into the program: the asset table made from ui/ and the
// default window icon's pixels. The generated sources include this header, so a generator that
// drifts from it fails to compile.
#include <cstdint>
#include <span>

#include "host/app/embedded_asset_table.hpp"

namespace kelto::generated {

inline constexpr std::uint32_t kWindowIconSize = 32;

// One entry per file of the front-end directory, sorted by key.
std::span<const host::EmbeddedAsset> embedded_assets();

// kWindowIconSize x kWindowIconSize pixels, RGBA, rows from the top, straight alpha.
std::span<const std::uint8_t> window_icon_rgba();

}  // namespace kelto::generated
