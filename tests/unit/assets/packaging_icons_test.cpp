/*
 * Compares the committed packaging icons with what the drawing code gives now, then takes the PNG,
 * ICO and ICNS files apart by hand. The container tests run square_rgba_png_size on the embedded
 * images, so a wrong edge or pixel format shows as a mismatch with the directory or element that
 * announces it. The last tests tie the application's window icons to the same drawing.
 */
#include "tools/packaging_icons.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "src/embedded.hpp"
#include "tools/icon_picture.hpp"

namespace kelto::tools {
namespace {

// A file that cannot be opened gives an empty vector, so the tests check the size before they
// index into the result.
std::vector<std::uint8_t> committed(const std::string& name) {
    std::ifstream in(std::filesystem::path(KELTO_SOURCE_DIR) / "icons" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Does no bounds check: at + 3 must lie within the span. Bytes are widened before the shift, since
// a plain int shifted by 24 could run into the sign bit. The bytes 00 00 01 00 give 256.
std::uint32_t u32_be(std::span<const std::uint8_t> bytes, std::size_t at) {
    return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
           (std::uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
}

// Edge length of a PNG whose IHDR says it is square 8-bit RGBA; 0 for anything else.
std::uint32_t square_rgba_png_size(std::span<const std::uint8_t> png) {
    static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The size test comes first because the later offsets rely on it: 8 signature bytes and a
    // 25-byte IHDR chunk make 33. Width is at 16, height at 20, bit depth at 24 and colour type at
    // 25, where 6 means RGBA.
    if (png.size() < 33 || !std::equal(std::begin(kSignature), std::end(kSignature), png.begin()) ||
        std::string(png.begin() + 12, png.begin() + 16) != "IHDR" || png[24] != 8 || png[25] != 6 ||
        u32_be(png, 16) != u32_be(png, 20)) {
        return 0;
    }
    return u32_be(png, 16);
}

TEST(PackagingIcons, CommittedFilesAreWhatTheDrawingGives) {
    const auto files = packaging_icon_files();
    // Must stop the test on a mismatch, as the loop uses the same index for the five names.
    ASSERT_EQ(files.size(), 5u);
    const char* names[] = {"32x32.png", "128x128.png", "128x128@2x.png", "icon.icns", "icon.ico"};
    for (std::size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(files[i].name, names[i]);
        // Compared inside EXPECT_TRUE so that a failure prints the rebuild hint and not two byte
        // lists.
        EXPECT_TRUE(files[i].bytes == committed(files[i].name))
            << "icons/" << files[i].name
            << " is stale: cmake --build build --target make_packaging_icons";
    }
}

TEST(PackagingIcons, PngFilesHaveTheirSizes) {
    EXPECT_EQ(square_rgba_png_size(committed("32x32.png")), 32u);
    EXPECT_EQ(square_rgba_png_size(committed("128x128.png")), 128u);
    EXPECT_EQ(square_rgba_png_size(committed("128x128@2x.png")), 256u);
}

TEST(PackagingIcons, IcoListsItsPngImages) {
    const auto ico = committed("icon.ico");
    ASSERT_GE(ico.size(), 6u);
    // ICO fields are little-endian, unlike those of PNG and ICNS, so u32_be does not serve here.
    ASSERT_EQ(ico[2] | (ico[3] << 8), 1);  // icon type
    const int count = ico[4] | (ico[5] << 8);
    ASSERT_EQ(count, 4);
    const std::uint32_t expected_sizes[] = {16, 32, 48, 256};
    for (int i = 0; i < count; ++i) {
        // A 6-byte header is followed by 16-byte directory entries, so the third one, i = 2,
        // starts at 38.
        const std::size_t entry = 6 + 16 * static_cast<std::size_t>(i);
        ASSERT_LE(entry + 16, ico.size());
        const auto read_le = [&](std::size_t at) {
            return std::uint32_t{ico[at]} | (std::uint32_t{ico[at + 1]} << 8) |
                   (std::uint32_t{ico[at + 2]} << 16) | (std::uint32_t{ico[at + 3]} << 24);
        };
        const std::uint32_t length = read_le(entry + 8);
        const std::uint32_t offset = read_le(entry + 12);
        ASSERT_LE(std::size_t{offset} + length, ico.size());
        // The edge is stored in one byte, which cannot hold 256; the format writes that size as 0.
        const std::uint32_t edge = ico[entry] == 0 ? 256 : ico[entry];
        EXPECT_EQ(edge, expected_sizes[i]);
        EXPECT_EQ(square_rgba_png_size(std::span(ico).subspan(offset, length)), edge);
    }
}

TEST(PackagingIcons, IcnsHoldsPngElementsCoveringTheFile) {
    const auto icns = committed("icon.icns");
    ASSERT_GE(icns.size(), 8u);
    EXPECT_EQ(std::string(icns.begin(), icns.begin() + 4), "icns");
    // The length in the header covers the whole file, its own 8 bytes included.
    ASSERT_EQ(u32_be(icns, 4), icns.size());

    std::vector<std::pair<std::string, std::uint32_t>> elements;
    for (std::size_t at = 8; at < icns.size();) {
        ASSERT_LE(at + 8, icns.size());
        const std::uint32_t length = u32_be(icns, at + 4);
        // An element's length includes its 8-byte header. A smaller value would make length - 8
        // wrap around, and a length of 0 would keep the loop from advancing.
        ASSERT_GE(length, 8u);
        ASSERT_LE(at + length, icns.size());
        elements.emplace_back(std::string(icns.begin() + static_cast<std::ptrdiff_t>(at),
                                          icns.begin() + static_cast<std::ptrdiff_t>(at + 4)),
                              square_rgba_png_size(std::span(icns).subspan(at + 8, length - 8)));
        at += length;
    }
    const std::vector<std::pair<std::string, std::uint32_t>> expected = {
        {"ic07", 128}, {"ic08", 256}, {"ic09", 512}};
    EXPECT_EQ(elements, expected);
}

TEST(PackagingIcons, ThirtyTwoPixelDrawingIsTheWindowIcon) {
    EXPECT_EQ(render_icon(32), app::default_window_icon().rgba());
}

TEST(PackagingIcons, WindowIconComesInThePackagingSizesUpTo256) {
    std::vector<std::uint32_t> edges;
    for (const auto& icon : app::default_window_icon_sizes()) {
        ASSERT_EQ(icon->width(), icon->height());
        EXPECT_TRUE(icon->rgba() == render_icon(icon->width())) << icon->width();
        edges.push_back(icon->width());
    }
    // The window icon itself is the 32-pixel one; 512 is more than a window icon needs.
    EXPECT_EQ(edges, (std::vector<std::uint32_t>{16, 48, 128, 256}));
    EXPECT_EQ(packaging_icon_sizes(), (std::vector<std::uint32_t>{16, 32, 48, 128, 256, 512}));
}

}  // namespace
}  // namespace kelto::tools
