#pragma once
// The asset table compiled into the program: each entry holds one brotli stream, decompressed
// afresh on every lookup so that no page is kept in memory twice.
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/asset_source.hpp"

namespace kelto::host {

// One file of the front-end directory: its "/"-prefixed path, its compressed bytes and the size
// they decompress to.
struct EmbeddedAsset {
    std::string_view key;
    std::span<const std::uint8_t> stream;
    std::size_t size = 0;
};

class EmbeddedAssetTable final : public AssetSource {
  public:
    using HashesByKey = std::map<std::string, std::vector<CspHash>, std::less<>>;

    // The entries' keys and streams are not copied: they must outlive the table (the generated
    // table is static data).
    EmbeddedAssetTable(std::span<const EmbeddedAsset> entries, std::vector<CspHash> global_hashes,
                       HashesByKey hashes_by_key);

    // An entry whose stream does not decode to exactly its recorded size reads as nothing.
    std::unique_ptr<AssetEntry> find(std::string_view key) const override;
    std::size_t longest_key() const override { return longest_key_; }
    std::vector<CspHash> csp_hashes(std::string_view key) const override;

  private:
    std::vector<EmbeddedAsset> entries_;  // sorted by key
    std::size_t longest_key_ = 0;
    std::vector<CspHash> global_hashes_;
    HashesByKey hashes_by_key_;
};

}  // namespace kelto::host
