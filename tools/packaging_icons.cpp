#include "tools/packaging_icons.hpp"

#include <initializer_list>

#include "tools/icon_containers.hpp"
#include "tools/icon_picture.hpp"
#include "tools/png_encoder.hpp"

namespace kelto::tools {
namespace {

std::vector<std::uint8_t> icon_png(std::uint32_t size) {
    return encode_png(size, size, render_icon(size));
}

std::vector<SizedPng> icon_pngs(std::initializer_list<std::uint32_t> sizes) {
    std::vector<SizedPng> pngs;
    for (const std::uint32_t size : sizes) {
        pngs.push_back({size, icon_png(size)});
    }
    return pngs;
}

}  // namespace

std::vector<IconFile> packaging_icon_files() {
    std::vector<IconFile> files;
    files.push_back({"32x32.png", icon_png(32)});
    files.push_back({"128x128.png", icon_png(128)});
    files.push_back({"128x128@2x.png", icon_png(256)});
    files.push_back({"icon.icns", make_icns(icon_pngs({128, 256, 512}))});
    files.push_back({"icon.ico", make_ico(icon_pngs({16, 32, 48, 256}))});
    return files;
}

}  // namespace kelto::tools
