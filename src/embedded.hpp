#pragma once
// Content compiled into the program at build time: the asset table made from ui/ and the default
// window icon in its sizes.
#include <memory>
#include <vector>

#include "host/core/asset_source.hpp"
#include "runtime/rgba_image.hpp"

namespace kelto::app {

std::unique_ptr<host::AssetSource> make_embedded_assets();

runtime::RgbaImage default_window_icon();

// The default window icon's picture at its other sizes, ascending, decompressed.
std::vector<std::shared_ptr<const runtime::RgbaImage>> default_window_icon_sizes();

}  // namespace kelto::app
