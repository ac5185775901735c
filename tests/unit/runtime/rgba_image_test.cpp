/*
 * Checks that an image can be made only when the byte count equals width x height x 4. A refusal
 * comes back as an error text that names both counts.
 */
#include "runtime/rgba_image.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace kelto::runtime {
namespace {

TEST(RgbaImage, KeepsMatchingPixels) {
    std::vector<std::uint8_t> pixels(3 * 2 * 4);
    // One non-zero byte makes the comparison notice pixels that were zeroed or moved.
    pixels[5] = 7;
    const auto image = RgbaImage::make(3, 2, pixels);
    ASSERT_TRUE(image.has_value()) << image.error();
    EXPECT_EQ(image->width(), 3u);
    EXPECT_EQ(image->height(), 2u);
    EXPECT_EQ(image->rgba(), pixels);
}

TEST(RgbaImage, EmptyImageIsValid) {
    // 0 x 5 x 4 is 0 bytes, which the empty vector matches.
    EXPECT_TRUE(RgbaImage::make(0, 5, {}).has_value());
}

TEST(RgbaImage, WrongByteCountIsRefused) {
    struct Case {
        std::uint32_t width;
        std::uint32_t height;
        std::size_t bytes;
        const char* message;
    };
    constexpr auto kMax = std::numeric_limits<std::uint32_t>::max();
    // The byte counts of the two large cases are what a 32-bit product would wrap to: 2^30 x 4 x 4
    // = 2^34 gives 0, and kMax x kMax x 4 gives 4. Truncated arithmetic would accept both.
    const Case cases[] = {
        {32, 32, 4095, "invalid RGBA image: expected 4096 bytes for 32x32, got 4095"},
        {1, 1, 5, "invalid RGBA image: expected 4 bytes for 1x1, got 5"},
        {2, 0, 4, "invalid RGBA image: expected 0 bytes for 2x0, got 4"},
        // 0x4000'0000 x 4 x 4 wraps to 0 in 32 bits; the check must not.
        {0x4000'0000, 4, 0,
         "invalid RGBA image: expected 17179869184 bytes for 1073741824x4, got 0"},
        // The full count needs 66 bits.
        {kMax, kMax, 4,
         "invalid RGBA image: expected 73786976260478468100 bytes for 4294967295x4294967295, "
         "got 4"},
    };
    for (const auto& c : cases) {
        const auto image = RgbaImage::make(c.width, c.height, std::vector<std::uint8_t>(c.bytes));
        ASSERT_FALSE(image.has_value()) << c.message;
        EXPECT_EQ(image.error(), c.message);
    }
}

}  // namespace
}  // namespace kelto::runtime
