/*
 * Checks the answer to a request for a local asset: status, headers in order, and body. The URL is
 * reduced to a path, the path is looked up in an asset source, and the root page stands in when
 * the path has no asset. The in-memory source serves fixed content and records the keys it was
 * asked for, so the tests can see the lookup as well as the response.
 */
#include "host/scheme/answer_local_request.hpp"

#include <gtest/gtest.h>

#include <string>

#include "tests/unit/scheme/in_memory_asset_source.hpp"

namespace kelto::host::scheme {
namespace {

using runtime::HttpHeaders;
using testing::InMemoryAssetSource;
using testing::text_of;

constexpr const char* origin = "https://apps.kelto.example";
const std::string forwarding_page =
    "<!doctype html><html lang=\"ko\"><head><meta charset=\"utf-8\"></head></html>";

struct UrlCase {
    const char* url;
    const char* content_type;
};

class AnswerLocalRequestTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(AnswerLocalRequestTest, AnswersTheForwardingPage) {
    // Only the root page exists, so the other paths are answered with its bytes.
    const InMemoryAssetSource assets({{"/index.html", forwarding_page}});
    const auto response = answer_local_request(GetParam().url, origin, assets, SecurityConfig{});
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.headers, (HttpHeaders{{"Access-Control-Allow-Origin", origin},
                                             {"Content-Type", GetParam().content_type}}));
    EXPECT_EQ(text_of(response.body), forwarding_page);
}

// The content type depends on both the bytes and the requested path. The page is recognised as
// HTML even for style.css, but a path ending in ".svg" is sent as SVG. The query does not count as
// path, and neither does a path on another host.
INSTANTIATE_TEST_SUITE_P(
    Urls, AnswerLocalRequestTest,
    ::testing::Values(UrlCase{"shell://localhost", "text/html"},
                      UrlCase{"shell://localhost/", "text/html"},
                      UrlCase{"shell://localhost/index.html", "text/html"},
                      UrlCase{"shell://localhost/index.html?x=1#top", "text/html"},
                      UrlCase{"shell://localhost/about", "text/html"},
                      UrlCase{"shell://localhost/style.css", "text/html"},
                      UrlCase{"shell://localhost/picture.svg", "image/svg+xml"},
                      UrlCase{"shell://localhost/page?file=picture.svg", "text/html"},
                      UrlCase{"shell://other/x.svg", "text/html"}, UrlCase{"", "text/html"}));

struct PathCase {
    const char* url;
    const char* first_key;
};

class LocalRequestPathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(LocalRequestPathTest, LooksUpThePathBeforeQueryAndFragment) {
    // The source is empty, so the lookup fails. Only the first key matters here, since further
    // keys may be tried after it.
    const InMemoryAssetSource nothing;
    answer_local_request(GetParam().url, origin, nothing, SecurityConfig{});
    ASSERT_FALSE(nothing.asked().empty());
    EXPECT_EQ(nothing.asked().front(), GetParam().first_key);
}

// A "?" after "#" belongs to the fragment, and a "?" right after the host leaves the path empty,
// which means the root page. Paths are percent-decoded and lose a trailing slash. Scheme and host
// are matched with case, so the upper-case URL is not taken as local.
INSTANTIATE_TEST_SUITE_P(
    Urls, LocalRequestPathTest,
    ::testing::Values(PathCase{"shell://localhost/page?next=/other#top", "/page"},
                      PathCase{"shell://localhost/page#top?next=/other", "/page"},
                      PathCase{"shell://localhost?/page", "/index.html"},
                      PathCase{"shell://localhost/a%20b", "/a b"},
                      PathCase{"shell://localhost/docs/", "/docs"},
                      // Only the local host's paths count; any other request asks for the root.
                      PathCase{"shell://other/x", "/index.html"},
                      PathCase{"https://localhost/x", "/index.html"},
                      PathCase{"SHELL://LOCALHOST/x", "/index.html"}));

// This is a plain TEST, so it runs once. The parameterized tests of the same name are registered
// with the prefix "Urls/" and do not clash with it.
TEST(AnswerLocalRequestTest, PutsConfiguredHeadersFirst) {
    const InMemoryAssetSource assets({{"/index.html", forwarding_page}});
    SecurityConfig security;
    security.headers =
        HttpHeaders{{"Cross-Origin-Opener-Policy", "same-origin"}, {"X-Frame-Options", "DENY"}};
    const auto response = answer_local_request("shell://localhost/", origin, assets, security);
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.headers, (HttpHeaders{{"Cross-Origin-Opener-Policy", "same-origin"},
                                             {"X-Frame-Options", "DENY"},
                                             {"Access-Control-Allow-Origin", origin},
                                             {"Content-Type", "text/html"}}));
}

TEST(AnswerLocalRequestTest, MissingAssetGivesPlainText500) {
    SecurityConfig security;
    security.headers = HttpHeaders{{"X-Frame-Options", "DENY"}};
    const auto response = answer_local_request("shell://localhost/about/?q#f", "null",
                                               InMemoryAssetSource{}, security);
    EXPECT_EQ(response.status, 500);
    // The error response leaves out the configured headers, and its content type comes before the
    // origin header, the reverse of a successful answer.
    EXPECT_EQ(response.headers, (HttpHeaders{{"Content-Type", "text/plain"},
                                             {"Access-Control-Allow-Origin", "null"}}));
    // The message names the requested path, not the root page tried as a fallback, and without its
    // slashes, query and fragment.
    EXPECT_EQ(text_of(response.body), "asset not found: about");
}

TEST(AnswerLocalRequestTest, UnreadableRootPageNamesTheRootPath) {
    const auto response =
        answer_local_request("shell://localhost", origin, InMemoryAssetSource{}, SecurityConfig{});
    EXPECT_EQ(response.status, 500);
    EXPECT_EQ(text_of(response.body), "asset not found: index.html");
}

}  // namespace
}  // namespace kelto::host::scheme
