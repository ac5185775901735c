#include "host/core/embedded_asset_table.hpp"

#include <algorithm>
#include <utility>

#include "runtime/brotli.hpp"

namespace kelto::host {
namespace {

class EmbeddedEntry final : public AssetEntry {
  public:
    explicit EmbeddedEntry(const EmbeddedAsset& asset) : asset_(asset) {}
    std::size_t size() const override { return asset_.size; }
    std::optional<std::vector<std::uint8_t>> read() const override {
        // The recorded size caps the output: a damaged stream cannot make it grow.
        auto bytes = runtime::brotli_decompress(asset_.stream, asset_.size);
        if (!bytes || bytes->size() != asset_.size) {
            return std::nullopt;
        }
        return bytes;
    }

  private:
    const EmbeddedAsset& asset_;
};

}  // namespace

EmbeddedAssetTable::EmbeddedAssetTable(std::span<const EmbeddedAsset> entries,
                                       std::vector<CspHash> global_hashes,
                                       HashesByKey hashes_by_key)
    : entries_(entries.begin(), entries.end()),
      global_hashes_(std::move(global_hashes)),
      hashes_by_key_(std::move(hashes_by_key)) {
    std::ranges::stable_sort(entries_, {}, &EmbeddedAsset::key);
    for (const auto& entry : entries_) {
        longest_key_ = std::max(longest_key_, entry.key.size());
    }
}

std::unique_ptr<AssetEntry> EmbeddedAssetTable::find(std::string_view key) const {
    const auto found = std::ranges::lower_bound(entries_, key, {}, &EmbeddedAsset::key);
    if (found == entries_.end() || found->key != key) {
        return nullptr;
    }
    return std::make_unique<EmbeddedEntry>(*found);
}

std::vector<CspHash> EmbeddedAssetTable::csp_hashes(std::string_view key) const {
    std::vector<CspHash> hashes = global_hashes_;
    if (const auto found = hashes_by_key_.find(key); found != hashes_by_key_.end()) {
        hashes.insert(hashes.end(), found->second.begin(), found->second.end());
    }
    return hashes;
}

}  // namespace kelto::host
