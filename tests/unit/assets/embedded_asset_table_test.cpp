/*
 * Checks how embedded assets are looked up, decoded and paired with their CSP hashes. The first
 * tests use the table the application builds; the later ones fill an EmbeddedAssetTable by hand,
 * placing damaged variants of the generated page's stream beside the good one. In that table find
 * gives the recorded entry without judging its stream, while get decodes the stream and gives
 * nothing when the result disagrees with the record.
 */
#include "host/core/embedded_asset_table.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "src/embedded.hpp"
#include "tools/generated_content.hpp"

namespace kelto::host {
namespace {

using namespace std::string_view_literals;

// Falls back to a default entry when the page is absent, so a caller has to check the stream
// before using it.
EmbeddedAsset page_asset() {
    for (const EmbeddedAsset& asset : generated::embedded_assets()) {
        if (asset.key == "/index.html") {
            return asset;
        }
    }
    return {};
}

TEST(EmbeddedAssets, OnlyTheExactKeyFindsThePage) {
    const auto assets = app::make_embedded_assets();
    EXPECT_TRUE(assets->get("/index.html").has_value());
    // The last key is 12 characters long, because the sv literal keeps its NUL; a comparison that
    // stopped at the NUL would wrongly match the 11-character key.
    for (const std::string_view key :
         {"index.html"sv, "/INDEX.HTML"sv, "/Index.html"sv, "/index.htm"sv, "/index.html/"sv,
          "//index.html"sv, "/"sv, ""sv, "/index.html\0"sv}) {
        EXPECT_FALSE(assets->get(key).has_value()) << key;
    }
}

TEST(EmbeddedAssets, EveryLookupGivesAFreshCopy) {
    const auto assets = app::make_embedded_assets();
    auto first = assets->get("/index.html");
    ASSERT_TRUE(first.has_value());
    const auto original = *first;
    // Overwrites the result in place. If get handed out shared storage, the second lookup would
    // give the x bytes back.
    first->assign(first->size(), 'x');
    EXPECT_EQ(assets->get("/index.html"), original);
}

TEST(EmbeddedAssets, HashListsAreEmpty) {
    const auto assets = app::make_embedded_assets();
    EXPECT_TRUE(assets->csp_hashes("/index.html").empty());
    EXPECT_TRUE(assets->csp_hashes("/missing.html").empty());
}

TEST(EmbeddedAssetTable, DamagedStreamsGiveNothingAndLeaveTheOthersServed) {
    const auto page = page_asset();
    const auto good = page.stream;
    // Taking end() - 1 below needs at least one byte.
    ASSERT_FALSE(good.empty());
    const std::vector<std::uint8_t> truncated(good.begin(), good.end() - 1);
    std::vector<std::uint8_t> trailing(good.begin(), good.end());
    // The good stream is whole here, so this entry fails purely for having a byte left over after
    // it.
    trailing.push_back(0);
    const std::vector<std::uint8_t> junk = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};

    const EmbeddedAsset entries[] = {
        {"/truncated.html", truncated, page.size},
        {"/index.html", good, page.size},
        {"/trailing.html", trailing, page.size},
        {"/junk.bin", junk, 100},
        {"/empty.bin", {}, 0},
        // The recorded size caps the decoding, and a shorter result is as wrong as a longer one.
        {"/smaller.html", good, page.size - 1},
        {"/larger.html", good, page.size + 1},
    };
    const EmbeddedAssetTable table(entries, {}, {});
    // Damaged entries count towards the longest key too: "/truncated.html" has 15 characters, one
    // more than "/trailing.html".
    EXPECT_EQ(table.longest_key(), std::string_view("/truncated.html").size());
    ASSERT_TRUE(table.find("/larger.html"));
    EXPECT_EQ(table.find("/larger.html")->size(), page.size + 1);

    for (const char* key : {"/truncated.html", "/trailing.html", "/junk.bin", "/empty.bin",
                            "/smaller.html", "/larger.html"}) {
        EXPECT_FALSE(table.get(key).has_value()) << key;
    }
    EXPECT_EQ(table.get("/index.html"), app::make_embedded_assets()->get("/index.html"));
}

TEST(EmbeddedAssetTable, HashLookupGivesTheGlobalListThenTheKeysOwn) {
    const CspHash global{CspHash::Kind::script, "'sha256-global'"};
    const CspHash own{CspHash::Kind::style, "'sha256-own'"};
    // The table holds no assets at all, so the hash lists are found by key alone and do not depend
    // on an asset being there.
    const EmbeddedAssetTable table({}, {global}, {{"/index.html", {own}}});

    const auto with_own = table.csp_hashes("/index.html");
    ASSERT_EQ(with_own.size(), 2u);
    EXPECT_EQ(with_own[0].source, global.source);
    EXPECT_EQ(with_own[1].source, own.source);
    EXPECT_EQ(with_own[1].kind, CspHash::Kind::style);

    const auto without_own = table.csp_hashes("/other.html");
    ASSERT_EQ(without_own.size(), 1u);
    EXPECT_EQ(without_own[0].source, global.source);
}

}  // namespace
}  // namespace kelto::host
