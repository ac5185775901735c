#include "host/window/webview_host.hpp"

#include <gtest/gtest.h>

#include "tests/support/fake_platform.hpp"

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
