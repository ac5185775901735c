/*
 * Hands the content generated at build time to the host as an asset table and a window icon. Each
 * call makes a new object that the caller owns.
 */
#include "src/embedded.hpp"

#include <vector>

#include "host/app/embedded_asset_table.hpp"
#include "runtime/fatal.hpp"
#include "tools/generated_content.hpp"

namespace kelto::app {

std::unique_ptr<host::AssetSource> make_embedded_assets() {
    // No content security policy is configured, so the build computes no hashes.
    return std::make_unique<host::EmbeddedAssetTable>(generated::embedded_assets(),
                                                      std::vector<host::CspHash>{},
                                                      host::EmbeddedAssetTable::HashesByKey{});
}

// The icon is square, so one size serves as width and height. The pixels are copied out of the
// generated data, and an image that cannot be made is fatal because the return type has no room
// for an error.
runtime::RgbaImage default_window_icon() {
    const auto pixels = generated::window_icon_rgba();
    auto icon = runtime::RgbaImage::make(generated::kWindowIconSize, generated::kWindowIconSize,
                                         {pixels.begin(), pixels.end()});
    if (!icon) {
        runtime::fatal(icon.error());
    }
    return *std::move(icon);
}

}  // namespace kelto::app
