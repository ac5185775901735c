/*
 * Checks that shortcut text is parsed into a value with one canonical spelling, and that unusable
 * text is refused with an error quoting it. One table feeds a parameterised test, where a null
 * canonical text marks a refusal.
 */
#include "host/menu/accelerator.hpp"

#include <gtest/gtest.h>

namespace kelto::host::menu {
namespace {

struct AcceleratorCase {
    const char* text;
    const char* canonical;  // null: refused
};

class AcceleratorText : public testing::TestWithParam<AcceleratorCase> {};

TEST_P(AcceleratorText, ParsesToItsCanonicalFormOrIsRefused) {
    const auto& c = GetParam();
    auto parsed = parse_accelerator(c.text);
    if (c.canonical == nullptr) {
        // Stops here if the text was accepted, since the next line reads the error.
        ASSERT_FALSE(parsed.has_value()) << accelerator_text(*parsed);
        EXPECT_NE(parsed.error().find(c.text), std::string::npos) << parsed.error();
        return;
    }
    ASSERT_TRUE(parsed.has_value()) << parsed.error();
    EXPECT_EQ(accelerator_text(*parsed), c.canonical);
    // The canonical text reads back to the same shortcut.
    EXPECT_EQ(parse_accelerator(accelerator_text(*parsed)), parsed);
}

// Modifiers come out in a fixed order whatever the input's, so "Shift+CommandOrControl+z" becomes
// "Control+Shift+Z". A plus after the separator is itself the key: "Ctrl++" gives "Control+Plus",
// but "Ctrl++Q" is refused. Function keys run from F1 to F24 and take no leading zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, AcceleratorText,
    testing::Values(
        AcceleratorCase{"CmdOrCtrl+Q", "Control+Q"},
        AcceleratorCase{"cmd+shift+z", "Control+Shift+Z"},
        AcceleratorCase{"Shift+CommandOrControl+z", "Control+Shift+Z"},
        AcceleratorCase{"Option+Super+F5", "Alt+Super+F5"}, AcceleratorCase{"Alt+F24", "Alt+F24"},
        AcceleratorCase{"Ctrl++", "Control+Plus"}, AcceleratorCase{"Ctrl+Plus", "Control+Plus"},
        AcceleratorCase{"Ctrl+,", "Control+,"}, AcceleratorCase{"Control+ArrowUp", "Control+Up"},
        AcceleratorCase{"Return", "Enter"}, AcceleratorCase{"7", "7"},
        AcceleratorCase{"F11", "F11"}, AcceleratorCase{"", nullptr},
        AcceleratorCase{"Ctrl+", nullptr}, AcceleratorCase{"Ctrl++Q", nullptr},
        AcceleratorCase{"Hyper+Q", nullptr}, AcceleratorCase{"Ctrl+Qq", nullptr},
        AcceleratorCase{"F0", nullptr}, AcceleratorCase{"F25", nullptr},
        AcceleratorCase{"F01", nullptr}, AcceleratorCase{"Ctrl+é", nullptr}));

}  // namespace
}  // namespace kelto::host::menu
