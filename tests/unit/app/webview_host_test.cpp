#include "host/window/webview_host.hpp"

#include <gtest/gtest.h>

#include "platform/web_view.hpp"
#include "tests/support/fake_web_view.hpp"

namespace kelto::host {
namespace {

TEST(WebViewHost, ScriptsBeforeTheFirstCommitRunThereInOrderThenAtOnce) {
    test::FakeWebView view("https://example.test/");
    WebViewHost host("main", "https://example.test");
    host.attach(view);
    host.evaluate_script("one()");
    host.evaluate_script("two()");
    EXPECT_TRUE(view.evaluated.empty());

    host.on_load_committed();
    EXPECT_EQ(view.evaluated, (std::vector<std::string>{"one()", "two()"}));

    host.evaluate_script("three()");
    // A later navigation's commit does not replay anything.
    host.on_load_committed();
    EXPECT_EQ(view.evaluated, (std::vector<std::string>{"one()", "two()", "three()"}));
}

TEST(WebViewHost, AResultCallbackIsPassedOnOnlyOnceThePageHasCommitted) {
    test::FakeWebView view("https://example.test/");
    WebViewHost host("main", "https://example.test");
    host.attach(view);
    int early_results = 0;
    host.evaluate_script("early()", [&](platform::ScriptResult) { ++early_results; });
    host.on_load_committed();
    ASSERT_EQ(view.results.size(), 1u);
    EXPECT_FALSE(view.results[0]) << "a queued script's callback is dropped";

    std::vector<platform::ScriptResult> seen;
    host.evaluate_script("late()", [&](platform::ScriptResult result) { seen.push_back(result); });
    ASSERT_EQ(view.results.size(), 2u);
    ASSERT_TRUE(view.results[1]);
    view.results[1](std::unexpected("ReferenceError: Can't find variable: late"));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].error(), "ReferenceError: Can't find variable: late");
    EXPECT_EQ(early_results, 0);
}

TEST(WebViewHost, SchemeRequestsReachTheirOwnHandlerOnly) {
    WebViewHost host("main", "null");
    int shell_calls = 0;
    host.add_scheme("shell", [&](auto) { ++shell_calls; });
    host.add_scheme("shell", [&](auto) { shell_calls += 100; });
    host.on_scheme_request("shell", nullptr);
    host.on_scheme_request("other", nullptr);
    EXPECT_EQ(shell_calls, 1);
    EXPECT_EQ(host.schemes(), std::vector<std::string>{"shell"});
}

}  // namespace
}  // namespace kelto::host
