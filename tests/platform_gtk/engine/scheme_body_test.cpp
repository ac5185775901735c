// Needs a display: run by the engine tests (tests/e2e/test_platform_engine.py) under Xvfb.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gtk/gtk_web_contexts.hpp"
#include "platform/gtk/gtk_webview.hpp"
#include "platform/scheme_request.hpp"
#include "runtime/http_message.hpp"

namespace kelto::platform::gtk {
namespace {

constexpr std::size_t kMiB = std::size_t{1024} * 1024;
// 2 * 1048576 + 5 = 2097157 bytes, an odd length, so a body at the limit cannot divide evenly into
// pieces of an even size.
constexpr std::size_t kLimit = 2 * kMiB + 5;

// The page posts one body of each size (byte i holds i % 256) to the bridge scheme, in order,
// then an end mark.
const std::vector<std::size_t> kSizes = {0,      7,          64 * 1024, 64 * 1024 + 1, 3 * kMiB / 2,
                                         kLimit, kLimit + 1, 3 * kMiB};

std::string page() {
    std::string sizes;
    for (const auto size : kSizes) {
        // JavaScript ignores the comma left after the last size, so the array gains no extra
        // element.
        sizes += std::to_string(size) + ",";
    }
    // Each fetch and its text() are awaited before the next starts, so bodies arrive one at a time
    // in list order. The catch lets the loop go on when a fetch fails, so the end mark is still
    // sent.
    return "<!doctype html><script>(async () => { for (const size of [" + sizes +
           "]) { const body = new Uint8Array(size); for (let i = 0; i < size; i++) body[i] = i & "
           "255; try { await (await fetch('ipc://localhost/body', {method: 'POST', body})).text(); "
           "} catch (e) {} } fetch('ipc://localhost/end', {method: 'POST', body: 'e'}); })();"
           "</script>";
}

struct Read {
    std::size_t size = 0;
    // Stays false when the read is refused; an empty body counts as right, since no byte
    // contradicts it.
    bool bytes_right = false;
    std::string error;
};

class BodyRecorder final : public WebViewObserver {
  public:
    void on_scheme_request(std::string_view scheme,
                           std::shared_ptr<SchemeRequest> request) override {
        runtime::HttpResponse answer;
        answer.headers.emplace_back("access-control-allow-origin", "*");
        if (scheme == "shell") {
            const std::string text = page();
            answer.headers.emplace_back("content-type", "text/html");
            answer.body.assign(text.begin(), text.end());
            request->respond(std::move(answer));
            return;
        }
        // The end mark's body is neither read nor recorded, which keeps reads at one entry per
        // size.
        if (request->url().ends_with("/end")) {
            ended = true;
            request->respond(std::move(answer));
            return;
        }
        auto& engine_request = *request;
        // The callback holds its own shared_ptr, so the request stays alive until it is answered,
        // even if the read ends after this method returns.
        engine_request.read_body(
            kLimit, [this, request, answer = std::move(answer)](SchemeRequest::BodyRead body) {
                Read read;
                if (body) {
                    read.size = body->size();
                    read.bytes_right = true;
                    for (std::size_t i = 0; i < body->size(); ++i) {
                        // The pattern wraps every 256 bytes: byte 300 must hold 44, so a lost or
                        // misplaced piece shows up unless it shifts the data by a multiple of 256.
                        read.bytes_right = read.bytes_right && (*body)[i] == (i & 255);
                    }
                } else {
                    read.error = body.error();
                }
                reads.push_back(std::move(read));
                request->respond(answer);
            });
    }
    void on_load_committed() override {}
    void on_script_message(std::string_view, std::string) override {}

    std::vector<Read> reads;
    bool ended = false;
};

// Bodies arrive whole up to the limit, however they are split into pieces, and one byte past it
// is refused with the limit's text.
TEST(SchemeRequestBody, ReadWholeUpToTheLimitAndRefusedPastIt) {
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr));
    WebContexts contexts("kelto.test.body", {});
    // Declared before the view, as are the contexts, so both are destroyed after it.
    BodyRecorder recorder;
    WebViewSpec spec;
    spec.data_store = data_store::Ephemeral{};
    spec.schemes = {"shell", "ipc"};
    GtkWebView view(spec, contexts, recorder);
    view.load_url("shell://localhost/");

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    // The iteration does not block, so the deadline is checked even when no event arrives.
    while (!recorder.ended && std::chrono::steady_clock::now() < deadline) {
        g_main_context_iteration(nullptr, FALSE);
        g_usleep(500);
    }
    ASSERT_TRUE(recorder.ended) << "the page never finished";
    // The loop below pairs reads[i] with kSizes[i], so a differing count has to stop the test
    // here.
    ASSERT_EQ(recorder.reads.size(), kSizes.size());
    for (std::size_t i = 0; i < kSizes.size(); ++i) {
        const Read& read = recorder.reads[i];
        if (kSizes[i] <= kLimit) {
            EXPECT_EQ(read.error, "") << kSizes[i];
            EXPECT_EQ(read.size, kSizes[i]);
            EXPECT_TRUE(read.bytes_right) << kSizes[i];
        } else {
            EXPECT_EQ(read.error, SchemeRequest::body_limit_fault(kLimit)) << kSizes[i];
        }
    }
}

}  // namespace
}  // namespace kelto::platform::gtk
