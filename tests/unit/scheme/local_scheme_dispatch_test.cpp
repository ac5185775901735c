/*
 * Checks both ways a local scheme request is answered: within the dispatch call when the body is
 * small, or later through the event loop when it is above kAnswerAtOnceLimit. The fake request
 * counts responses and reads and notes the thread that answered, which must be the test's own
 * thread in both cases.
 */
#include "host/scheme/local_scheme_dispatch.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "tests/support/fake_platform.hpp"
#include "tests/support/fake_scheme_request.hpp"
#include "tests/unit/scheme/in_memory_asset_source.hpp"

namespace kelto::host::scheme {
namespace {

using testing::InMemoryAssetSource;

std::shared_ptr<const AssetSource> assets_with_big_file() {
    return std::make_shared<InMemoryAssetSource>(
        std::initializer_list<std::pair<const std::string, std::string>>{
            {"/index.html", "<!doctype html><p>root</p>"},
            {"/big.bin", std::string(kAnswerAtOnceLimit + 1, 'x')}});
}

TEST(LocalSchemeDispatch, ASmallAnswerIsGivenAtOnceFromTheUrlAlone) {
    const auto assets = assets_with_big_file();
    test::FakePlatform platform;
    EventLoop loop(platform);
    // No asset is named /about, so the 26 bytes of /index.html answer. The POST, the range and the
    // 8 MiB body must change nothing.
    auto request = std::make_shared<test::FakeSchemeRequest>(
        "shell://localhost/about", "POST", runtime::HttpHeaders{{"Range", "bytes=0-1"}},
        std::vector<std::uint8_t>(8 << 20, 'p'));
    dispatch_local_scheme_request(request, "https://example.test", assets, SecurityConfig{},
                                  loop.poster());
    // The loop is never run here, so the answer cannot have depended on it.
    ASSERT_EQ(request->responses, 1);
    EXPECT_EQ(request->responded_on, std::this_thread::get_id());
    EXPECT_EQ(request->response->status, 200);
    EXPECT_EQ(request->response->body.size(), 26u);
    EXPECT_EQ(request->reads, 0) << "method, headers and body play no part";
}

TEST(LocalSchemeDispatch, ALargeAnswerIsReadOnAWorkerAndGivenOnTheMainThread) {
    const auto assets = assets_with_big_file();
    test::FakePlatform platform;
    EventLoop loop(platform);
    auto request = std::make_shared<test::FakeSchemeRequest>("shell://localhost/big.bin");
    // Set before the dispatch, as this answer is what ends the loop.
    request->on_respond = [&] { loop.exit(0); };
    platform.after_start([&] {
        dispatch_local_scheme_request(request, "null", assets, SecurityConfig{}, loop.poster());
        // Still inside a loop callback, so an answer posted to this thread cannot have run yet.
        EXPECT_EQ(request->responses, 0);
    });
    EXPECT_EQ(loop.run([] {}, nullptr), 0);
    ASSERT_EQ(request->responses, 1);
    EXPECT_EQ(request->responded_on, std::this_thread::get_id());
    EXPECT_EQ(request->response->body.size(), kAnswerAtOnceLimit + 1);
}

}  // namespace
}  // namespace kelto::host::scheme
