#include "src/embedded.hpp"

#include <string>
#include <vector>

#include "host/core/embedded_asset_table.hpp"
#include "runtime/brotli.hpp"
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

std::vector<std::shared_ptr<const runtime::RgbaImage>> default_window_icon_sizes() {
    std::vector<std::shared_ptr<const runtime::RgbaImage>> icons;
    for (const auto& [edge, stream] : generated::window_icon_sizes()) {
        const std::size_t length = std::size_t{edge} * edge * 4;
        auto pixels = runtime::brotli_decompress(stream, length);
        if (!pixels || pixels->size() != length) {
            runtime::fatal("the " + std::to_string(edge) + "-pixel window icon does not decode");
        }
        auto icon = runtime::RgbaImage::make(edge, edge, *std::move(pixels));
        if (!icon) {
            runtime::fatal(icon.error());
        }
        icons.push_back(std::make_shared<const runtime::RgbaImage>(*std::move(icon)));
    }
    return icons;
}

}  // namespace kelto::app
