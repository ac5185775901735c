#pragma once
// Content compiled into the program at build time: the asset table made from ui/ and the default
// window icon.
#include <memory>

#include "host/app/asset_source.hpp"
#include "runtime/rgba_image.hpp"

namespace kelto::app {

std::unique_ptr<host::AssetSource> make_embedded_assets();

runtime::RgbaImage default_window_icon();

}  // namespace kelto::app
