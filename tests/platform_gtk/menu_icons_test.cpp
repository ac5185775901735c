/*
 * Checks that the menu icon cache gives one pixbuf per image object and does not keep growing as
 * images are released.
 */
#include "platform/gtk/gtk_menu_icons.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kelto::platform::gtk {
namespace {

SharedPixels image_of(std::uint32_t side, std::uint8_t shade) {
    return std::make_shared<const runtime::RgbaImage>(
        runtime::RgbaImage::make(side, side, std::vector<std::uint8_t>(side * side * 4, shade))
            .value());
}

TEST(MenuIconPixbufs, OneImageShownByManyEntriesHasOnePixbuf) {
    const auto image = image_of(64, 200);
    GdkPixbuf* first = menu_icon_pixbuf(image, 16);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(gdk_pixbuf_get_width(first), 16);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(menu_icon_pixbuf(image, 16), first);
    }
    // Equal pixels in another image are another image.
    EXPECT_NE(menu_icon_pixbuf(image_of(64, 200), 16), first);
    EXPECT_EQ(menu_icon_pixbuf(nullptr, 16), nullptr);
}

TEST(MenuIconPixbufs, ReleasedImagesLeaveTheCache) {
    const auto kept = image_of(8, 1);
    GdkPixbuf* kept_pixbuf = menu_icon_pixbuf(kept, 16);
    for (int i = 0; i < 1000; ++i) {
        // The temporary image loses the test's reference when the statement ends. The shade wraps
        // after 255, but each pass still makes a new image.
        menu_icon_pixbuf(image_of(8, static_cast<std::uint8_t>(i)), 16);
    }
    // A bound, not an exact count: 1001 images were shown and the test still holds one, yet some
    // dead entries may remain.
    EXPECT_LE(menu_icon_cache_size(), 200u);
    EXPECT_EQ(menu_icon_pixbuf(kept, 16), kept_pixbuf);
}

}  // namespace
}  // namespace kelto::platform::gtk
