/*
 * Checks three steps of setting up a window: its size and position, its label and its URL.
 * Geometry results are in logical units while monitors are described in physical pixels, so
 * expected positions are divided by the target monitor's scale. The monitors are made up by
 * monitor(), and an empty list stands for having none.
 */
#include "host/window/window_geometry.hpp"

#include <gtest/gtest.h>

#include "host/window/window_label.hpp"
#include "host/window/window_url.hpp"
#include "platform/desktop_queries.hpp"
#include "platform/geometry.hpp"

namespace kelto::host {
namespace {

// The work area loses 40 pixels at the top, so a height of 840 leaves 800. The height must be at
// least 40, as the unsigned subtraction would wrap around below that.
platform::Monitor monitor(std::int32_t x, std::uint32_t width, std::uint32_t height, double scale,
                          bool primary) {
    return platform::Monitor{.name = "m",
                             .position = {x, 0},
                             .size = {width, height},
                             .work_position = {x, 40},
                             .work_size = {width, height - 40},
                             .scale_factor = scale,
                             .primary = primary};
}

TEST(WindowGeometry, SizeIsClampedToTheLimitsAndPositionNeedsBothCoordinates) {
    WindowConfig config;
    config.width = 300;
    config.height = 2000;
    config.min_width = 360;
    config.max_height = 1000;
    // Only x is set, and half a position counts as none.
    config.x = 10;
    const auto geometry = compute_window_geometry(config, {});
    // The width of 300 rises to the minimum of 360, and the height of 2000 falls to the maximum of
    // 1000.
    EXPECT_EQ(geometry.content_size, (platform::LogicalSize{360, 1000}));
    // The minimum height was not set and comes out as 0.
    EXPECT_EQ(geometry.min_content_size, (platform::LogicalSize{360, 0}));
    EXPECT_FALSE(geometry.position);
}

TEST(WindowGeometry, CentringAndOverflowUseTheTargetMonitorsWorkArea) {
    // Work areas: 1000x800 at (0,40) scale 1; 2000x1600 at (1000,40) scale 2 (primary).
    const std::vector<platform::Monitor> monitors = {monitor(0, 1000, 840, 1, false),
                                                     monitor(1000, 2000, 1640, 2, true)};
    struct Case {
        const char* name;
        bool center;
        std::optional<PreventOverflow> overflow;
        std::optional<platform::LogicalPosition> given;
        double width;
        platform::LogicalSize size;
        std::optional<platform::LogicalPosition> position;
    };
    // The first case centres in physical pixels: x is 1000 + (2000 - 1600) / 2 = 1200 and y is 40
    // + (1600 - 1200) / 2 = 240, both then halved by the scale of 2. In the margin case the
    // position 50,50 selects the first monitor, the width shrinks to 1000 - 100 = 900, and
    // centring gives x = (1000 - 900) / 2 = 50 and y = 40 + (800 - 600) / 2 = 140. A position on
    // no monitor is kept, even with centring on.
    const Case cases[] = {
        // 800x600 is 1600x1200 physical on the primary monitor.
        {"centre on primary",
         true,
         std::nullopt,
         std::nullopt,
         800,
         {800, 600},
         platform::LogicalPosition{1200 / 2.0, 240 / 2.0}},
        {"overflow without margin",
         false,
         PreventOverflow{true},
         platform::LogicalPosition{50, 50},
         1200,
         {1000, 600},
         platform::LogicalPosition{50, 50}},
        {"overflow with margin, then centre",
         true,
         PreventOverflow{OverflowMargin{100, 100}},
         platform::LogicalPosition{50, 50},
         1200,
         {900, 600},
         platform::LogicalPosition{50, 140}},
        {"overflow switched off",
         false,
         PreventOverflow{false},
         std::nullopt,
         1200,
         {1200, 600},
         std::nullopt},
        {"position off every monitor",
         true,
         std::nullopt,
         platform::LogicalPosition{-500, 5},
         800,
         {800, 600},
         platform::LogicalPosition{-500, 5}},
    };
    for (const auto& c : cases) {
        WindowConfig config;
        config.center = c.center;
        config.prevent_overflow = c.overflow;
        config.width = c.width;
        // Without a given position both coordinates stay unset.
        if (c.given) {
            config.x = c.given->x;
            config.y = c.given->y;
        }
        const auto geometry = compute_window_geometry(config, monitors);
        EXPECT_EQ(geometry.content_size, c.size) << c.name;
        EXPECT_EQ(geometry.position, c.position) << c.name;
    }
}

TEST(WindowGeometry, NothingIsAdjustedWithoutAMonitor) {
    WindowConfig config;
    // Centring is asked for, but with no monitor there is no area to centre in, so the size stays
    // as configured and no position is set.
    config.center = true;
    const auto geometry = compute_window_geometry(config, {});
    EXPECT_FALSE(geometry.position);
    EXPECT_EQ(geometry.content_size, (platform::LogicalSize{800, 600}));
}

// "Letters and digits" are those of any script, as for event names.
TEST(WindowLabel, OnlyLettersDigitsAndFourMarks) {
    // The empty label is valid, and so are UTF-8 letters and digits outside ASCII.
    for (const char* good : {"main", "Main-2", "a/b:c_d", "", "ma\xC3\xAFn", "\xE7\xAA\x93",
                             "\xD9\xA3", "\xE2\x85\xAB"}) {
        EXPECT_TRUE(is_valid_window_label(good)) << good;
    }
    // Includes a UTF-8 sequence cut short after its first byte. The last literal is split in two
    // because a hex escape takes in every hex digit that follows, and the b would become part of
    // it.
    for (const char* bad : {"main window", "main.", "a\nb", "x*", "a\xC3", "\xF0\x9F\x98\x80",
                            "a\xC2\xA0"
                            "b"}) {
        EXPECT_FALSE(is_valid_window_label(bad)) << bad;
    }
}

TEST(WindowUrl, AbsoluteUrlsStayAndPathsGoToTheLocalScheme) {
    EXPECT_EQ(resolve_window_url("https://apps.kelto.example/app"),
              "https://apps.kelto.example/app");
    EXPECT_EQ(resolve_window_url("custom://page/x"), "custom://page/x");
    // With or without a leading slash, the path ends up after exactly one slash.
    EXPECT_EQ(resolve_window_url("index.html"), "shell://localhost/index.html");
    EXPECT_EQ(resolve_window_url("/sub/page.html"), "shell://localhost/sub/page.html");
}

}  // namespace
}  // namespace kelto::host
