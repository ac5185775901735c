// Paths too long to name any asset: looked up as the root page only, never decoded whole, and
// still given the content type their whole normalised form would get.
#include <gtest/gtest.h>

#include <string>

#include "host/scheme/content_type_by_extension.hpp"
#include "host/scheme/requested_path.hpp"
#include "host/scheme/resolve_asset.hpp"
#include "tests/unit/scheme/in_memory_asset_source.hpp"

namespace kelto::host::scheme {
namespace {

using testing::InMemoryAssetSource;

std::string filler(std::size_t length) {
    return std::string(length, 'a');
}

TEST(LongPath, GoesStraightToTheRootPage) {
    InMemoryAssetSource assets({{"/index.html", "<!doctype html><p>root</p>"}});
    assets.set_longest_key(11);
    const std::string path = "/" + filler(1 << 20);
    const auto answer = resolve_asset(path, assets);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(assets.asked(), std::vector<std::string>{"/index.html"});
    EXPECT_EQ(answer->content_type, "text/html");
}

TEST(LongPath, AShortEnoughPathIsStillLookedUpWhole) {
    InMemoryAssetSource assets({{"/index.html", "root"}});
    assets.set_longest_key(300);
    const std::string path = "/" + filler(300);
    ASSERT_TRUE(resolve_asset(path, assets).has_value());
    EXPECT_EQ(assets.asked().front(), path);
}

TEST(LongPath, ErrorStillNamesTheWholeNormalisedPath) {
    InMemoryAssetSource nothing;
    nothing.set_longest_key(11);
    const auto answer = resolve_asset("/" + filler(1000) + "%20", nothing);
    ASSERT_FALSE(answer.has_value());
    EXPECT_EQ(answer.error(), "asset not found: " + filler(1000) + " ");
}

// The end kept of a long path gives the same type by extension as the whole path, whatever
// escapes, invalid bytes and dots lie around the cut.
TEST(LongPath, KeepsTheTypeByExtensionOfTheWholePath) {
    const std::string endings[] = {".svg",
                                   ".css",
                                   "/x.json",
                                   ".jsonld",
                                   ".txt/",
                                   "%2Esvg",
                                   ".sv%67",
                                   "%2E%73%76%67",
                                   ".svg.",
                                   "no-dot-at-all",
                                   ".%FF%FEsvg",
                                   "%E2%82.svg",
                                   std::string(70, '%') + ".css",
                                   "." + std::string(80, 'j'),
                                   "%%%%%%.js",
                                   ".mjs%",
                                   ".%25css"};
    for (const auto& ending : endings) {
        for (std::size_t pad = 0; pad < 4; ++pad) {
            // Escapes and invalid bytes just before the end, where the cut may fall.
            const std::string raw = "/" + filler(500) + std::string(pad, '%') + "%C3" +
                                    filler(60 - pad) + "%A9%2" + ending;
            const auto whole = normalise_requested_path(raw);
            const auto kept = requested_path_for_keys(raw, 11);
            SCOPED_TRACE(raw.substr(480));
            // A run of "%" too long to cut through safely is decoded whole instead.
            if (!ending.starts_with("%%%%%%%%")) {
                EXPECT_FALSE(kept.complete);
                EXPECT_LT(kept.text.size(), 200u);
            }
            EXPECT_EQ(content_type_by_extension(kept.text), content_type_by_extension(whole));
            EXPECT_EQ(kept.text.ends_with(".svg"), whole.ends_with(".svg"));
        }
    }
}

TEST(ReadLimit, AnEntryAboveTheLimitIsNotRead) {
    const InMemoryAssetSource assets(
        {{"/big.bin", std::string(1000, 'x')}, {"/index.html", "root"}});
    EXPECT_FALSE(resolve_asset_within("/big.bin", assets, 999).has_value());
    const auto read = resolve_asset_within("/big.bin", assets, 1000);
    ASSERT_TRUE(read.has_value());
    ASSERT_TRUE(read->has_value());
    EXPECT_EQ((*read)->body.size(), 1000u);
    EXPECT_TRUE(resolve_asset_within("/small", assets, 999).has_value());
}

}  // namespace
}  // namespace kelto::host::scheme
