// Needs a display: run by the engine tests (tests/e2e/test_platform_engine.py) under Xvfb.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <chrono>

#include "platform/gtk/gtk_web_contexts.hpp"

namespace kelto::platform::gtk {
namespace {

// A web view made by someone else on a context that answers our schemes (as the engine may make
// for a page's popup) gets an error for its request, not a load that never ends.
TEST(ForeignWebView, ARequestForOurSchemeFailsInsteadOfHanging) {
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr));
    WebContexts contexts("kelto.test.foreign", {});
    WebKitWebContext* context = contexts.context_for(
        {.store = data_store::Ephemeral{}, .proxy_url = std::nullopt}, {"shell"});
    auto* view = WEBKIT_WEB_VIEW(
        g_object_ref_sink(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, nullptr)));
    struct Outcome {
        bool failed = false;
        bool finished = false;
    } outcome;
    g_signal_connect(view, "load-failed",
                     G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent, gchar*, GError*,
                                    gpointer data) -> gboolean {
                         static_cast<Outcome*>(data)->failed = true;
                         return FALSE;
                     }),
                     &outcome);
    g_signal_connect(view, "load-changed",
                     G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer data) {
                         if (event == WEBKIT_LOAD_FINISHED) {
                             static_cast<Outcome*>(data)->finished = true;
                         }
                     }),
                     &outcome);
    webkit_web_view_load_uri(view, "shell://localhost/");

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (!outcome.finished && std::chrono::steady_clock::now() < deadline) {
        g_main_context_iteration(nullptr, FALSE);
        g_usleep(1000);
    }
    EXPECT_TRUE(outcome.finished) << "the load never ended";
    EXPECT_TRUE(outcome.failed);
    g_object_unref(view);
}

}  // namespace
}  // namespace kelto::platform::gtk
