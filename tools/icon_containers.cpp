/*
 * Packs PNG images, unchanged, into .ico and .icns containers built in memory. The ico form is a
 * directory of fixed-size entries followed by the image bytes, with little-endian numbers; the
 * icns form puts a type and a big-endian length before each image. A size the container cannot
 * hold throws std::invalid_argument, so the caller gets no partial result.
 */
#include "tools/icon_containers.hpp"

#include <stdexcept>
#include <string_view>

#include "tools/byte_order.hpp"

namespace kelto::tools {
namespace {

constexpr std::uint32_t kIcoHeaderSize = 6;
constexpr std::uint32_t kIcoEntrySize = 16;
// Four bytes of type and four of length, both for the whole file and for each element.
constexpr std::uint32_t kIcnsHeaderSize = 8;

std::string_view icns_type(std::uint32_t size) {
    switch (size) {
        case 128:
            return "ic07";
        case 256:
            return "ic08";
        case 512:
            return "ic09";
        case 1024:
            return "ic10";
        default:
            throw std::invalid_argument("no PNG icns element for this size");
    }
}

}  // namespace

std::vector<std::uint8_t> make_ico(std::span<const SizedPng> images) {
    std::vector<std::uint8_t> ico;
    append_u16_le(ico, 0);  // reserved
    append_u16_le(ico, 1);  // icon (not cursor)
    append_u16_le(ico, static_cast<std::uint16_t>(images.size()));

    // Image data starts after the whole directory: with two images the first offset is 6 + 16 * 2
    // = 38, and the second is 38 plus the first PNG's length.
    auto offset = static_cast<std::uint32_t>(kIcoHeaderSize + kIcoEntrySize * images.size());
    for (const SizedPng& image : images) {
        if (image.size == 0 || image.size > 256) {
            throw std::invalid_argument("ico images are 1 to 256 pixels");
        }
        // 256 is written as 0: the field is one byte.
        const auto edge = static_cast<std::uint8_t>(image.size == 256 ? 0 : image.size);
        ico.insert(ico.end(), {edge, edge, 0, 0});  // width, height, palette size, reserved
        append_u16_le(ico, 1);                      // colour planes
        append_u16_le(ico, 32);                     // bits per pixel
        append_u32_le(ico, static_cast<std::uint32_t>(image.png.size()));
        append_u32_le(ico, offset);
        offset += static_cast<std::uint32_t>(image.png.size());
    }
    // Must keep the order of the directory loop, because the offsets were added up in it.
    for (const SizedPng& image : images) {
        ico.insert(ico.end(), image.png.begin(), image.png.end());
    }
    return ico;
}

std::vector<std::uint8_t> make_icns(std::span<const SizedPng> images) {
    std::vector<std::uint8_t> body;
    for (const SizedPng& image : images) {
        const std::string_view type = icns_type(image.size);
        body.insert(body.end(), type.begin(), type.end());
        // The length includes its own header: a 100-byte PNG is recorded as 108.
        append_u32_be(body, static_cast<std::uint32_t>(kIcnsHeaderSize + image.png.size()));
        body.insert(body.end(), image.png.begin(), image.png.end());
    }
    std::vector<std::uint8_t> icns = {'i', 'c', 'n', 's'};
    append_u32_be(icns, static_cast<std::uint32_t>(kIcnsHeaderSize + body.size()));
    icns.insert(icns.end(), body.begin(), body.end());
    return icns;
}

}  // namespace kelto::tools
