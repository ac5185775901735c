/*
 * Checks the pixels of the built-in window icon: its size, the transparency along its rounded
 * edge, and the white disc on the blue square. The counts and colours are exact, so any change to
 * the drawing shows up here.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>

#include "src/embedded.hpp"

namespace kelto::app {
namespace {

using Pixel = std::array<std::uint8_t, 4>;

class WindowIcon : public ::testing::Test {
  protected:
    Pixel at(std::size_t row, std::size_t column) const {
        // Rows are stored one after another at 4 bytes per pixel: row 16, column 16 starts at (16
        // * 32 + 16) * 4 = 2112.
        const std::size_t i = (row * icon_.width() + column) * 4;
        const auto& rgba = icon_.rgba();
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }

    runtime::RgbaImage icon_ = default_window_icon();
};

TEST_F(WindowIcon, Is32By32RawRgba) {
    EXPECT_EQ(icon_.width(), 32u);
    EXPECT_EQ(icon_.height(), 32u);
    EXPECT_EQ(icon_.rgba().size(), 4096u);
}

TEST_F(WindowIcon, HasTheRoundedEdgeOfTheReferencePicture) {
    int opaque = 0;
    int clear = 0;
    int partial = 0;
    // Alpha is the fourth byte of each pixel, hence the start at 3.
    for (std::size_t i = 3; i < icon_.rgba().size(); i += 4) {
        const std::uint8_t alpha = icon_.rgba()[i];
        (alpha == 255 ? opaque : alpha == 0 ? clear : partial) += 1;
    }
    // The three counts add up to 1024, the number of pixels.
    EXPECT_EQ(opaque, 932);
    EXPECT_EQ(clear, 16);
    EXPECT_EQ(partial, 76);

    for (const std::size_t row : {0u, 31u}) {
        for (const std::size_t column : {0u, 31u}) {
            EXPECT_EQ(at(row, column)[3], 0) << row << "," << column;
        }
        // The straight edges stay opaque between the corners.
        EXPECT_EQ(at(row, 16)[3], 255);
        // The same two values serve as columns here, which covers the left and right edges.
        EXPECT_EQ(at(16, row)[3], 255);
    }
}

TEST_F(WindowIcon, IsABlueSquareWithAWhiteDiscInRowsAndColumns10To21) {
    EXPECT_EQ(at(16, 16), (Pixel{255, 255, 255, 255}));
    EXPECT_EQ(at(4, 16), (Pixel{59, 108, 246, 255}));
    EXPECT_EQ(at(16, 27), (Pixel{59, 108, 246, 255}));

    // Start values outside the result: if no pixel differed from the blue, 32 and 0 would remain
    // and fail the checks.
    std::size_t first = 32;
    std::size_t last = 0;
    for (std::size_t row = 0; row < 32; ++row) {
        for (std::size_t column = 0; column < 32; ++column) {
            const Pixel pixel = at(row, column);
            // Pixels at the rounded edge must keep the plain blue and vary only in alpha,
            // otherwise the opacity check below fails for them.
            if (pixel[0] != 59 || pixel[1] != 108 || pixel[2] != 246) {
                // Lightened towards white, never another colour, and always opaque.
                EXPECT_GT(pixel[0], 59);
                EXPECT_EQ(pixel[3], 255);
                first = std::min({first, row, column});
                last = std::max({last, row, column});
            }
        }
    }
    EXPECT_EQ(first, 10u);
    EXPECT_EQ(last, 21u);
}

}  // namespace
}  // namespace kelto::app
