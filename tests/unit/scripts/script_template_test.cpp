/*
 * Checks ScriptTemplate, which puts fixed values in when it is built and leaves named holes for
 * fill() to complete on each call. The last test looks at a finished listener script instead.
 */
#include "host/scripts/script_template.hpp"

#include <gtest/gtest.h>

#include "host/events/event_scripts.hpp"

namespace kelto::host::scripts {
namespace {

TEST(ScriptTemplate, FixedValuesGoInOnceAndHolesAtEachFill) {
    const ScriptTemplate split("f(__TEMPLATE_a__, __TEMPLATE_x__, __TEMPLATE_b__, __TEMPLATE_y__)",
                               {{"a", "it's"}, {"b", 2}}, {"x", "y"});
    // Fill values go in by position, either as text or through a function that appends to the
    // output. The text [1] lands as it is, whereas the fixed string gets JSON quotes.
    EXPECT_EQ(
        split.fill(0, std::string_view("[1]"), [](std::string& out) { out += "{\"k\":null}"; }),
        R"(f("it's", [1], 2, {"k":null}))");
    EXPECT_EQ(split.fill(0, std::string_view("3"), std::string_view("4")), R"(f("it's", 3, 2, 4))");
    // Two holes but one value.
    EXPECT_THROW(split.fill(0, std::string_view("3")), std::logic_error);
}

TEST(ScriptTemplate, NamesWithoutValueOrHolesOutOfOrderAreErrors) {
    EXPECT_THROW(ScriptTemplate("__TEMPLATE_a__", {}), std::logic_error);
    // Holes must be listed in the order in which the template uses them.
    EXPECT_THROW(ScriptTemplate("__TEMPLATE_y__ __TEMPLATE_x__", {}, {"x", "y"}), std::logic_error);
    // Listing a hole that the template never uses is an error too.
    EXPECT_THROW(ScriptTemplate("__TEMPLATE_x__", {}, {"x", "y"}), std::logic_error);
    // A placeholder without its closing underscores is refused, not kept as plain text.
    EXPECT_THROW(ScriptTemplate("__TEMPLATE_x", {}), std::logic_error);
}

TEST(ScriptTemplate, HostScriptsLeaveTheirNotesOut) {
    const auto script = events::listen_script("a", events::EventTarget::any(), 1, 2);
    EXPECT_TRUE(script.starts_with("(function () {")) << script;
    // Any double slash fails this, even one inside a string.
    EXPECT_EQ(script.find("//"), std::string::npos) << script;
}

}  // namespace
}  // namespace kelto::host::scripts
