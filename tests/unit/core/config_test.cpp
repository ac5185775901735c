#include <gtest/gtest.h>

#include "host/core/window_config.hpp"
#include "src/app_config.hpp"
#include "src/app_constants.hpp"

namespace kelto::app {
namespace {

TEST(Configuration, IdentityAndTheOneWindowEntry) {
    const auto& constants = app_constants();
    const auto config = make_config(constants);
    EXPECT_EQ(config.identity.product_name, "Kelto");
    EXPECT_EQ(config.identity.version, "26.26.0");
    EXPECT_EQ(config.identity.identifier, make_identifier(constants.service_host));

    ASSERT_EQ(config.windows.size(), 1u);
    const auto& window = config.windows[0];
    // Everything but the keys this program sets stays at the entry's defaults.
    host::WindowConfig expected;
    expected.label = "main";
    expected.url = "https://" + std::string(constants.service_host) + "/app";
    expected.user_agent =
        "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like "
        "Gecko) KeltoDesktop";
    expected.title = "Kelto";
    expected.width = 460;
    expected.height = 780;
    expected.min_width = 360;
    expected.min_height = 520;
    EXPECT_EQ(window, expected);
    EXPECT_EQ(window.user_agent->size(), 101u);

    EXPECT_FALSE(config.security.recorded.csp);
    EXPECT_FALSE(config.security.freeze_prototype);
    EXPECT_TRUE(std::holds_alternative<host::BrownfieldPattern>(config.security.recorded.pattern));
    EXPECT_FALSE(config.security.recorded.file_protocol.enabled);
    EXPECT_FALSE(config.app.with_global_page_api);
    EXPECT_EQ(
        config.bundle.recorded.icons,
        (std::vector<std::string>{"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png",
                                  "icons/icon.icns", "icons/icon.ico"}));
    EXPECT_EQ(config.build.front_end_directory, "../ui");
    EXPECT_TRUE(config.plugins.empty());
}

TEST(Configuration, AnEntryThatSetsOnlyItsLabelGetsTheDefaults) {
    host::WindowConfig entry;
    entry.label = "other";
    EXPECT_EQ(entry.title, "Shell App");
    EXPECT_EQ(entry.width, 800);
    EXPECT_EQ(entry.height, 600);
    EXPECT_EQ(entry.url, "index.html");
    EXPECT_TRUE(entry.create && entry.resizable && entry.visible && entry.focus);
    EXPECT_FALSE(entry.min_width || entry.max_width || entry.x || entry.user_agent);
}

TEST(Configuration, IdentifierIsTheHostReversedPlusDesktop) {
    EXPECT_EQ(make_identifier("apps.kelto.example"), "example.kelto.apps.desktop");
    EXPECT_EQ(make_identifier("localhost"), "localhost.desktop");
    // The default service host gives the 26-character identifier the packaging expects.
    EXPECT_EQ(make_identifier("apps.kelto.example").size(), 26u);
}

TEST(PackageInformation, VersionIsParsed) {
    auto info = make_package_info(app_constants());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->name, "Kelto");
    EXPECT_EQ(info->version.to_string(), "26.26.0");
    EXPECT_EQ(info->version.major, 26u);
    EXPECT_EQ(info->version.minor, 26u);
    EXPECT_EQ(info->version.patch, 0u);
    EXPECT_TRUE(info->version.pre_release.empty() && info->version.build.empty());
    EXPECT_EQ(info->authors, "");
    EXPECT_EQ(info->description, "Kelto macOS desktop app");
    EXPECT_EQ(info->package_name, "kelto-desktop");
}

}  // namespace
}  // namespace kelto::app
