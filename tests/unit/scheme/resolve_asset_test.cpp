/*
 * Checks how resolve_asset turns a raw path into an answer: which keys it tries and in what order,
 * what the error says when none is stored, when the body is repaired, and how the content type is
 * chosen. Each test fills an InMemoryAssetSource and reads the result from the body, the error or
 * the list of keys the source was asked for. The tables hold the variants, so a new case is
 * normally one more row.
 */
#include "host/scheme/resolve_asset.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/scheme/in_memory_asset_source.hpp"

namespace kelto::host::scheme {
namespace {

using testing::InMemoryAssetSource;
using testing::text_of;
using Keys = std::vector<std::string>;

// Every asset's body names its own key, so the answer shows which key was taken.
InMemoryAssetSource source_with(const Keys& keys) {
    InMemoryAssetSource assets;
    for (const auto& key : keys) {
        assets.put(key, "asset " + key);
    }
    return assets;
}

// The stored keys, and the one among them that must answer a request for /about.
struct FallbackCase {
    Keys present;
    const char* expected_key;
};

class ResolveAssetFallbackTest : public ::testing::TestWithParam<FallbackCase> {};

TEST_P(ResolveAssetFallbackTest, TakesTheFirstKeyFound) {
    const auto assets = source_with(GetParam().present);
    const auto answer = resolve_asset("/about", assets);
    ASSERT_TRUE(answer.has_value()) << answer.error();
    EXPECT_EQ(text_of(answer->body), std::string("asset ") + GetParam().expected_key);
}

// Each row leaves out the key that won the row before, so the next candidate is reached. The last
// row adds "/about.htm" and "/About" to show that near misses and other letter case do not match.
INSTANTIATE_TEST_SUITE_P(
    AboutPage, ResolveAssetFallbackTest,
    ::testing::Values(
        FallbackCase{{"/about", "/about.html", "/about/index.html", "/index.html"}, "/about"},
        FallbackCase{{"/about.html", "/about/index.html", "/index.html"}, "/about.html"},
        FallbackCase{{"/about/index.html", "/index.html"}, "/about/index.html"},
        FallbackCase{{"/index.html", "/about.htm", "/About"}, "/index.html"}));

struct LookupCase {
    const char* raw_path;
    Keys asked;
};

class ResolveAssetLookupTest : public ::testing::TestWithParam<LookupCase> {};

// With nothing stored every candidate misses, so the source's list shows the whole search and not
// just its start.
TEST_P(ResolveAssetLookupTest, TriesKeysInOrder) {
    const InMemoryAssetSource nothing;
    ASSERT_FALSE(resolve_asset(GetParam().raw_path, nothing).has_value());
    EXPECT_EQ(nothing.asked(), GetParam().asked);
}

// Keys are built from the normalised path: "/docs/" becomes "docs", gets "/" in front, is tried as
// it is, with ".html" and with "/index.html", and then the root page is tried. An empty path
// normalises to index.html, so "/index.html" is asked for twice: repeats are not removed.
INSTANTIATE_TEST_SUITE_P(
    Paths, ResolveAssetLookupTest,
    ::testing::Values(
        LookupCase{"/about", {"/about", "/about.html", "/about/index.html", "/index.html"}},
        LookupCase{"/a%20b", {"/a b", "/a b.html", "/a b/index.html", "/index.html"}},
        LookupCase{"/docs/", {"/docs", "/docs.html", "/docs/index.html", "/index.html"}},
        // A path that still begins with "/" is not given a second one.
        LookupCase{"//x", {"/x", "/x.html", "/x/index.html", "/index.html"}},
        LookupCase{"",
                   {"/index.html", "/index.html.html", "/index.html/index.html", "/index.html"}}));

// The error holds the normalised path, without the "/" that the keys carry.
struct MissingCase {
    const char* raw_path;
    const char* error;
};

class ResolveAssetMissingTest : public ::testing::TestWithParam<MissingCase> {};

TEST_P(ResolveAssetMissingTest, NamesTheNormalisedPath) {
    const auto answer = resolve_asset(GetParam().raw_path, InMemoryAssetSource{});
    ASSERT_FALSE(answer.has_value());
    EXPECT_EQ(answer.error(), GetParam().error);
}

// Decoding shows in the message: "/a%20b" is reported as "a b", and the invalid byte from "%FF" as
// the three bytes of the UTF-8 replacement character.
INSTANTIATE_TEST_SUITE_P(NothingStored, ResolveAssetMissingTest,
                         ::testing::Values(MissingCase{"", "asset not found: index.html"},
                                           MissingCase{"/", "asset not found: index.html"},
                                           MissingCase{"/about/", "asset not found: about"},
                                           MissingCase{"/a%20b", "asset not found: a b"},
                                           MissingCase{"/%FF", "asset not found: \xEF\xBF\xBD"}));

TEST(ResolveAssetTest, FindsKeyWithDecodedSpace) {
    // With the root page stored too, a search by the undecoded path would still succeed, so the
    // body has to be compared.
    const auto assets = source_with({"/a b", "/index.html"});
    const auto answer = resolve_asset("/a%20b", assets);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(text_of(answer->body), "asset /a b");
}

// The key that answered decides on the repair, not the path: "/about" has no ending but is
// answered by /index.html, so E9 and FF each become a replacement character. The same bytes under
// "/blob" come back untouched.
TEST(ResolveAssetTest, RepairsInvalidUtf8OnlyInHtmlKeys) {
    const std::string invalid = "caf\xE9 \xFF";
    const InMemoryAssetSource assets({{"/index.html", invalid}, {"/blob", invalid}});

    const auto page = resolve_asset("/about", assets);
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(text_of(page->body), "caf\xEF\xBF\xBD \xEF\xBF\xBD");

    const auto blob = resolve_asset("/blob", assets);
    ASSERT_TRUE(blob.has_value());
    EXPECT_EQ(text_of(blob->body), invalid);
}

// The multi-byte characters make sure that the repair replaces invalid sequences only, not every
// byte above 7F.
TEST(ResolveAssetTest, KeepsValidUtf8HtmlByteForByte) {
    const std::string page = "<!doctype html><p>\xEC\x95\x88\xEB\x85\x95</p>";
    const InMemoryAssetSource assets({{"/index.html", page}});
    const auto answer = resolve_asset("/", assets);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(text_of(answer->body), page);
}

struct TypeCase {
    const char* raw_path;
    const char* content_type;
};

class ResolveAssetTypeTest : public ::testing::TestWithParam<TypeCase> {};

// The content type follows the path that was asked for, not the key that answered it.
TEST_P(ResolveAssetTypeTest, TypesByRequestedPath) {
    // The PNG start needs its explicit length of 12: it contains NUL bytes, and a plain literal
    // would end after the first 8.
    const InMemoryAssetSource assets({{"/index.html", "<!doctype html><title>x</title>"},
                                      {"/style.css", "body { margin: 0 }"},
                                      {"/html.css", "<html><body></body></html>"},
                                      {"/logo.txt", std::string("\x89PNG\r\n\x1A\n\0\0\0\r", 12)}});
    const auto answer = resolve_asset(GetParam().raw_path, assets);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->content_type, GetParam().content_type);
    // No security settings are passed in, and even the HTML answers carry no policy.
    EXPECT_FALSE(answer->policy.has_value());
}

// Recognised bytes outweigh the extension: "/html.css" holds HTML and gives text/html, "/logo.txt"
// starts like a PNG and gives image/png. "/picture.svg" goes the other way: the HTML root page
// answers it, yet the type stays image/svg+xml.
INSTANTIATE_TEST_SUITE_P(
    Paths, ResolveAssetTypeTest,
    ::testing::Values(TypeCase{"/", "text/html"}, TypeCase{"/picture.svg", "image/svg+xml"},
                      TypeCase{"/missing.css", "text/html"}, TypeCase{"/style.css", "text/css"},
                      TypeCase{"/html.css", "text/html"}, TypeCase{"/logo.txt", "image/png"}));

// Here the root page does not look like HTML, so the extension of the requested path decides,
// unlike "/missing.css" above.
TEST(ResolveAssetTest, PlainBytesUnderFallbackTakeThePathsType) {
    const InMemoryAssetSource assets({{"/index.html", "body { margin: 0 }"}});
    const auto answer = resolve_asset("/theme.css", assets);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->content_type, "text/css");
}

}  // namespace
}  // namespace kelto::host::scheme
