/*
 * Drives WebViewHost with a fake web view and small recording endpoints. Scripts go in through
 * evaluate_script, on_load_committed plays the page's commit, and the fake's evaluated and results
 * lists show what was passed on and in what order. The scheme and message tests attach no view,
 * because the host hands those straight to the registered endpoint.
 */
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
    // The view is already attached, so what holds the scripts back is the missing commit and not a
    // missing view.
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
    // The queued script still leaves an entry in results, though an empty one, so index 0 belongs
    // to early() and index 1 to late().
    ASSERT_EQ(view.results.size(), 1u);
    EXPECT_FALSE(view.results[0]) << "a queued script's callback is dropped";

    std::vector<platform::ScriptResult> seen;
    host.evaluate_script("late()", [&](platform::ScriptResult result) { seen.push_back(result); });
    ASSERT_EQ(view.results.size(), 2u);
    ASSERT_TRUE(view.results[1]);
    // Calling the stored callback plays the engine reporting a failure; the error has to reach the
    // caller's own callback unchanged.
    view.results[1](std::unexpected("ReferenceError: Can't find variable: late"));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].error(), "ReferenceError: Can't find variable: late");
    EXPECT_EQ(early_results, 0);
}

// Counts the requests it is given, with the web view each named.
class CountingEndpoint final : public scheme::SchemeEndpoint {
  public:
    void answer_scheme_request(std::string_view webview_label, const std::string& webview_origin,
                               std::shared_ptr<platform::SchemeRequest>) override {
        seen.push_back(std::string(webview_label) + " " + webview_origin);
    }
    std::vector<std::string> seen;
};

TEST(WebViewHost, SchemeRequestsReachTheirOwnEndpointOnly) {
    WebViewHost host("main", "null");
    CountingEndpoint first;
    CountingEndpoint second;
    host.add_scheme("shell", first);
    // A second registration under a taken name changes nothing: first keeps "shell" and schemes()
    // lists the name once.
    host.add_scheme("shell", second);
    host.on_scheme_request("shell", nullptr);
    // No endpoint has this name, so the request goes nowhere; first.seen below would otherwise
    // hold two entries.
    host.on_scheme_request("other", nullptr);
    EXPECT_EQ(first.seen, std::vector<std::string>{"main null"});
    EXPECT_TRUE(second.seen.empty());
    EXPECT_EQ(host.schemes(), std::vector<std::string>{"shell"});
}

TEST(WebViewHost, PostedMessagesReachTheMessageEndpointWithTheirWebViewAndFrame) {
    struct Messages final : MessageEndpoint {
        void take_posted_message(std::string_view webview_label, std::string_view text,
                                 const std::string& frame_url) override {
            seen.push_back(std::string(webview_label) + " " + std::string(text) + " " + frame_url);
        }
        std::vector<std::string> seen;
    } messages;
    WebViewHost host("main", "null");
    // Sent before an endpoint is set, this message is lost and not queued, which is why one entry
    // is expected at the end.
    host.on_script_message("before", "shell://localhost/");
    host.set_message_endpoint(messages);
    host.on_script_message("{}", "shell://localhost/");
    EXPECT_EQ(messages.seen, std::vector<std::string>{"main {} shell://localhost/"});
}

}  // namespace
}  // namespace kelto::host
