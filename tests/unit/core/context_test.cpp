#include "src/context.hpp"

#include <gtest/gtest.h>

#include "src/access_list.hpp"
#include "src/embedded.hpp"

namespace kelto::app {
namespace {

AppConstants with(std::string_view url, std::string_view version) {
    AppConstants constants = app_constants();
    constants.window_url = url;
    constants.version = version;
    return constants;
}

TEST(Context, ProductContextHoldsEveryPart) {
    auto context = build_context(app_constants(), make_embedded_assets());
    ASSERT_TRUE(context) << context.error();
    EXPECT_EQ(context->package_info.name, "Kelto");
    EXPECT_EQ(context->default_window_icon.rgba().size(), 4096u);
    EXPECT_TRUE(
        std::holds_alternative<host::BrownfieldPattern>(context->config.security.recorded.pattern));
    EXPECT_EQ(context->access_list.resolved.allowed, build_access_list()->resolved.allowed);
    ASSERT_NE(context->assets, nullptr);
    EXPECT_TRUE(context->assets->get("/index.html"));
}

TEST(Context, MalformedCompiledInValuesFail) {
    struct Case {
        const char* url;
        const char* version;
        const char* error_start;
    };
    for (const auto& c : {Case{"https://exa mple.test/app", "26.26.0", "invalid window url"},
                          Case{"https://host:99999/app", "26.26.0", "invalid window url"},
                          Case{"https://apps.kelto.example/app", "26.26", "invalid version"},
                          Case{"https://apps.kelto.example/app", "v26.26.0", "invalid version"}}) {
        auto context = build_context(with(c.url, c.version), make_embedded_assets());
        ASSERT_FALSE(context) << c.url << " " << c.version;
        EXPECT_TRUE(context.error().starts_with(c.error_start)) << context.error();
    }
}

TEST(ContextDeathTest, AFailureOnTheContextThreadIsReportedThereAndEndsTheProcess) {
    const auto bad = with("https://exa mple.test/app", "26.26.0");
    EXPECT_EXIT(build_context_on_thread(bad, make_embedded_assets()), testing::ExitedWithCode(101),
                "fatal error in thread 'gen-app-context' at src/context.cpp:[0-9]+:[0-9]+:\n"
                "invalid window url .*\n"
                "the generated application context failed during its creation\n");
}

TEST(Context, BuiltOnItsOwnThread) {
    const auto context = build_context_on_thread(app_constants(), make_embedded_assets());
    EXPECT_EQ(context.config.windows.at(0).label, "main");
}

}  // namespace
}  // namespace kelto::app
