/*
 * Renders the icon picture at fixed sizes and packs the results into three plain PNG files, one
 * icns and one ico container. The size arrays drive both the files and the reported list of sizes,
 * so the two agree as long as every size comes from these arrays.
 */
#include "tools/packaging_icons.hpp"

#include <algorithm>
#include <array>
#include <span>

#include "tools/icon_containers.hpp"
#include "tools/icon_picture.hpp"
#include "tools/png_encoder.hpp"

namespace kelto::tools {
namespace {

std::vector<std::uint8_t> icon_png(std::uint32_t size) {
    return encode_png(size, size, render_icon(size));
}

// Order matters: the entries are matched by index to the file names below.
constexpr std::array<std::uint32_t, 3> kPngSizes{32, 128, 256};
constexpr std::array<std::uint32_t, 3> kIcnsSizes{128, 256, 512};
constexpr std::array<std::uint32_t, 4> kIcoSizes{16, 32, 48, 256};

std::vector<SizedPng> icon_pngs(std::span<const std::uint32_t> sizes) {
    std::vector<SizedPng> pngs;
    for (const std::uint32_t size : sizes) {
        pngs.push_back({size, icon_png(size)});
    }
    return pngs;
}

}  // namespace

std::vector<IconFile> packaging_icon_files() {
    std::vector<IconFile> files;
    files.push_back({"32x32.png", icon_png(kPngSizes[0])});
    files.push_back({"128x128.png", icon_png(kPngSizes[1])});
    // The @2x file is 128 doubled, hence the 256 entry.
    files.push_back({"128x128@2x.png", icon_png(kPngSizes[2])});
    files.push_back({"icon.icns", make_icns(icon_pngs(kIcnsSizes))});
    files.push_back({"icon.ico", make_ico(icon_pngs(kIcoSizes))});
    return files;
}

std::vector<std::uint32_t> packaging_icon_sizes() {
    std::vector<std::uint32_t> sizes;
    for (const std::span<const std::uint32_t> group :
         {std::span<const std::uint32_t>(kPngSizes), std::span<const std::uint32_t>(kIcnsSizes),
          std::span<const std::uint32_t>(kIcoSizes)}) {
        sizes.insert(sizes.end(), group.begin(), group.end());
    }
    std::ranges::sort(sizes);
    // unique needs the sorted order to bring duplicates together, and returns the leftover tail to
    // erase. The ten entries shrink to 16, 32, 48, 128, 256, 512.
    const auto [first, last] = std::ranges::unique(sizes);
    sizes.erase(first, last);
    return sizes;
}

}  // namespace kelto::tools
