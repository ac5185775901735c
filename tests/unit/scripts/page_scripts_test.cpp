/*
 * Checks the list of scripts that page_scripts builds from a page's settings: their order, how
 * values are written into them, and which parts appear only on request. Scripts are told apart by
 * a piece of text they contain, and index_of turns such a marker into a position. The tests start
 * from the same settings(), where both options are off, and the last one calls fill_template
 * directly.
 */
#include "host/scripts/page_scripts.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

namespace kelto::host::scripts {
namespace {

// The key holds a double quote and the webview label an apostrophe and a line break, so that
// escaping is put to the test. Of the plugins, only the last brings a script text of its own.
PageScriptSettings settings() {
    return PageScriptSettings{.invoke_key = "k\"ey",
                              .window_label = "main",
                              .webview_label = "we'b\nview",
                              .pattern = {{"pattern", "brownfield"}},
                              .freeze_prototype = false,
                              .zoom_hotkeys = false,
                              .plugins = {{"path", std::nullopt},
                                          {"event", std::nullopt},
                                          {"window", std::nullopt},
                                          {"webview", std::nullopt},
                                          {"app", std::nullopt},
                                          {"menu", "/* menu */"}}};
}

// Gives the first script that holds the marker, so a marker must not occur in an earlier script.
// When none holds it the result is scripts.size(), which equals no valid index and so fails the
// comparison.
std::size_t index_of(const std::vector<std::string>& scripts, std::string_view marker) {
    for (std::size_t i = 0; i < scripts.size(); ++i) {
        if (scripts[i].find(marker) != std::string::npos) {
            return i;
        }
    }
    return scripts.size();
}

TEST(PageScripts, RunInTheirFixedOrder) {
    const auto scripts = page_scripts(settings());
    // One marker for each script, in the order they run.
    const auto markers = std::vector<std::string_view>({
        "dispatchEvent",
        "'isShell'",
        "sendIpcMessage",
        "'metadata'",
        "__SHELL_PATTERN__",
        "'path'",
        "unregisterListener",
        "data-shell-drag-region",
        "window.print",
        "/* menu */",
    });
    // Stops here on a mismatch: a script without a marker would otherwise go unnoticed, and
    // scripts[4] below relies on the length.
    ASSERT_EQ(scripts.size(), markers.size());
    for (std::size_t i = 0; i < markers.size(); ++i) {
        EXPECT_EQ(index_of(scripts, markers[i]), i) << markers[i];
    }
    // The core bundle is one function run at once, holding the pattern, the bridge pattern, the
    // callbacks and the event dispatch function.
    const auto& core = scripts[4];
    EXPECT_TRUE(core.starts_with("(function () {"));
    EXPECT_LT(core.find("__SHELL_PATTERN__"), core.find("runCallback"));
    EXPECT_LT(core.find("runCallback"), core.find("__internal_unstable_listeners_function_id__"));
    EXPECT_EQ(core.find("Object.freeze(Object.prototype)"), std::string::npos);
}

TEST(PageScripts, ValuesGoInAsJsonLiterals) {
    const auto scripts = page_scripts(settings());
    for (const auto& script : scripts) {
        // No placeholder may be left over in any script.
        EXPECT_EQ(script.find("__TEMPLATE_"), std::string::npos);
    }
    EXPECT_NE(scripts[0].find(R"(const type = "__SHELL_IPC__";)"), std::string::npos);
    // The quote inside the key comes out with a backslash before it, so the literal does not end
    // early.
    EXPECT_NE(scripts[2].find(R"(const invokeKey = "k\"ey";)"), std::string::npos);
    EXPECT_NE(scripts[3].find(R"(label: "main")"), std::string::npos);
    // The line break becomes a backslash and an n, while the apostrophe needs no escape between
    // double quotes.
    EXPECT_NE(scripts[3].find(R"(label: "we'b\nview")"), std::string::npos);
    EXPECT_NE(scripts[4].find(R"({"pattern":"brownfield"})"), std::string::npos);
    EXPECT_NE(scripts[5].find(R"(sep: "/", delimiter: ":")"), std::string::npos);
}

TEST(PageScripts, OptionalScriptsOnlyWhenAskedFor) {
    auto with_options = settings();
    with_options.freeze_prototype = true;
    with_options.zoom_hotkeys = true;
    const auto scripts = page_scripts(with_options);
    // Two options are switched on but only one script is added: the zoom keys get their own, at
    // the end, while freezing goes into the core bundle, which stays at index 4.
    ASSERT_EQ(scripts.size(), page_scripts(settings()).size() + 1);
    EXPECT_NE(scripts[4].find("Object.freeze(Object.prototype)"), std::string::npos);
    EXPECT_NE(scripts.back().find("set_webview_zoom"), std::string::npos);
}

TEST(PageScripts, ATemplateNameWithoutValueIsAnError) {
    EXPECT_EQ(fill_template("a __TEMPLATE_x__ b", {{"x", 1}}), "a 1 b");
    // A value given under another name does not help: x is there, but y is what the text asks for.
    EXPECT_THROW(fill_template("a __TEMPLATE_y__ b", {{"x", 1}}), std::logic_error);
}

}  // namespace
}  // namespace kelto::host::scripts
