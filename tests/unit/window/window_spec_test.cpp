/*
 * Checks how a WindowConfig is turned into the descriptions handed to the platform layer:
 * make_webview_spec chooses the data store, and make_window_spec carries over the window's own
 * keys and icons. Both tests set fields on a config and read the resulting spec, so no window has
 * to be opened.
 */
#include "host/window/window_spec.hpp"
#include "platform/appearance.hpp"
#include "platform/shared_pixels.hpp"
#include "platform/web_view.hpp"

#include <gtest/gtest.h>

namespace kelto::host {
namespace {

TEST(WebViewSpec, DataStoreFollowsIncognitoThenTheStoreIdentifier) {
    // The 13 bytes not listed are zero.
    const std::array<std::uint8_t, 16> id{1, 2, 3};
    struct Case {
        bool incognito;
        std::optional<std::array<std::uint8_t, 16>> identifier;
        // Position of the chosen alternative in the data_store variant: 0 for neither setting, 1
        // for incognito, 2 for an identifier. Reordering the alternatives would change these
        // numbers.
        std::size_t expected_kind;
    };
    // The third case sets both, and incognito wins over the identifier.
    for (const auto& c : {Case{false, std::nullopt, 0}, Case{true, std::nullopt, 1},
                          Case{true, id, 1}, Case{false, id, 2}}) {
        WindowConfig config;
        config.incognito = c.incognito;
        config.data_store_identifier = c.identifier;
        const auto spec = make_webview_spec(config, "shell://localhost/index.html");
        EXPECT_EQ(spec.data_store.index(), c.expected_kind);
        // Null unless the store is the identified one, so the id is compared in the last case
        // only.
        if (const auto* identified =
                std::get_if<platform::data_store::Identified>(&spec.data_store)) {
            EXPECT_EQ(identified->id, id);
        }
    }
}

TEST(WindowSpec, CarriesTheEntrysWindowKeysAndTheDefaultIcon) {
    WindowConfig config;
    config.title = "T";
    config.resizable = false;
    config.minimizable = false;
    config.closable = false;
    config.always_on_top = true;
    config.visible = false;
    config.theme = platform::Theme::dark;
    config.background_color = platform::Rgba{1, 2, 3, 4};
    const auto icon = runtime::RgbaImage::make(1, 1, {9, 9, 9, 9}).value();
    // Two by two pixels at four bytes each make the 16 bytes.
    const auto larger = std::make_shared<const runtime::RgbaImage>(
        runtime::RgbaImage::make(2, 2, std::vector<std::uint8_t>(16, 9)).value());
    const auto spec = make_window_spec(config, {}, icon, {larger});
    EXPECT_EQ(spec.title, "T");
    // One flag left true is enough to fail this.
    EXPECT_FALSE(spec.resizable || spec.minimizable || spec.closable || spec.visible);
    EXPECT_TRUE(spec.always_on_top);
    EXPECT_EQ(spec.theme, platform::Theme::dark);
    EXPECT_EQ(spec.background_color, (platform::Rgba{1, 2, 3, 4}));
    ASSERT_TRUE(spec.icon);
    EXPECT_EQ(spec.icon->rgba(), icon.rgba());
    // Shared, not copied.
    EXPECT_EQ(spec.icon_sizes, std::vector<platform::SharedPixels>{larger});
}

}  // namespace
}  // namespace kelto::host
