// Needs a display: run by the engine tests (tests/e2e/test_platform_engine.py) under Xvfb.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/gtk/gtk_web_contexts.hpp"

namespace kelto::platform::gtk {
namespace {

// Web views share an engine context exactly when their keys agree in every field: a store of
// another kind, another identifier or another proxy gets a context of its own.
TEST(WebContexts, ShareAContextExactlyWhenTheirKeysAgree) {
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr));
    const std::optional<std::string> proxy_a = "http://127.0.0.1:9/";
    const std::optional<std::string> proxy_b = "http://127.0.0.1:10/";
    const data_store::Identified first{.id = {1}};
    const data_store::Identified second{.id = {2}};
    const std::vector<WebContextKey> keys = {
        {.store = data_store::Default{}, .proxy_url = std::nullopt},
        {.store = data_store::Default{}, .proxy_url = proxy_a},
        {.store = data_store::Default{}, .proxy_url = proxy_b},
        {.store = data_store::Ephemeral{}, .proxy_url = std::nullopt},
        {.store = data_store::Ephemeral{}, .proxy_url = proxy_a},
        {.store = first, .proxy_url = std::nullopt},
        {.store = second, .proxy_url = std::nullopt},
        {.store = first, .proxy_url = proxy_a},
    };
    WebContexts contexts("kelto.test.contexts", {});
    std::vector<WebKitWebContext*> made;
    for (const auto& key : keys) {
        made.push_back(contexts.context_for(key, {"shell"}));
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(contexts.context_for(keys[i], {"shell", "ipc"}), made[i]) << i;
        for (std::size_t j = i + 1; j < keys.size(); ++j) {
            EXPECT_NE(made[i], made[j]) << i << " and " << j;
        }
    }
}

}  // namespace
}  // namespace kelto::platform::gtk
