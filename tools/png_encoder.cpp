/*
 * Builds a PNG in memory from raw RGBA pixels. The pixels are copied into scanlines with a filter
 * byte each, compressed as one zlib stream, and wrapped in chunks after the signature. The chunk
 * order is fixed by the format: header first, then data, then the end marker.
 */
#include "tools/png_encoder.hpp"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <stdexcept>
#include <string_view>

#include "tools/byte_order.hpp"

namespace kelto::tools {
namespace {

constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::uint8_t kColourTypeRgba = 6;

void append_chunk(std::vector<std::uint8_t>& png, std::string_view type,
                  std::span<const std::uint8_t> data) {
    append_u32_be(png, static_cast<std::uint32_t>(data.size()));
    // Kept as an index, not a pointer, because the inserts below may reallocate the vector.
    const std::size_t type_start = png.size();
    png.insert(png.end(), type.begin(), type.end());
    png.insert(png.end(), data.begin(), data.end());
    // The checksum covers the type and the data, not the length.
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, png.data() + type_start, static_cast<uInt>(png.size() - type_start));
    append_u32_be(png, static_cast<std::uint32_t>(crc));
}

std::vector<std::uint8_t> deflate(std::span<const std::uint8_t> data) {
    // The size goes in as the buffer's capacity, here the worst case for this input, and comes
    // back as the length actually written, so the buffer is trimmed afterwards.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::vector<std::uint8_t> compressed(size);
    if (compress2(compressed.data(), &size, data.data(), static_cast<uLong>(data.size()),
                  Z_BEST_COMPRESSION) != Z_OK) {
        throw std::runtime_error("zlib compression failed");
    }
    compressed.resize(size);
    return compressed;
}

}  // namespace

std::vector<std::uint8_t> encode_png(std::uint32_t width, std::uint32_t height,
                                     std::span<const std::uint8_t> rgba) {
    const std::size_t row_bytes = std::size_t{width} * 4;
    // This check keeps every subspan below in bounds. A 2 x 3 image needs 8 * 3 = 24 bytes.
    if (rgba.size() != row_bytes * height) {
        throw std::invalid_argument("pixel data does not match the image size");
    }

    // Each scanline starts with its filter type; 0 (none) keeps the writer trivial.
    std::vector<std::uint8_t> scanlines;
    // One extra byte per row for the filter type: 2 x 3 pixels give (8 + 1) * 3 = 27 bytes.
    scanlines.reserve((row_bytes + 1) * height);
    for (std::uint32_t row = 0; row < height; ++row) {
        scanlines.push_back(0);
        const auto line = rgba.subspan(row * row_bytes, row_bytes);
        scanlines.insert(scanlines.end(), line.begin(), line.end());
    }

    std::vector<std::uint8_t> header;
    append_u32_be(header, width);
    append_u32_be(header, height);
    // bit depth, colour type, compression, filter method, interlace
    header.insert(header.end(), {8, kColourTypeRgba, 0, 0, 0});

    std::vector<std::uint8_t> png(kSignature.begin(), kSignature.end());
    append_chunk(png, "IHDR", header);
    append_chunk(png, "IDAT", deflate(scanlines));
    // An empty chunk still gets a zero length and a checksum, taken over its four type letters.
    append_chunk(png, "IEND", {});
    return png;
}

}  // namespace kelto::tools
