/*
 * Looks up embedded, Brotli-compressed assets by exact key, together with the policy hashes that
 * apply to them. The constructor sorts its own list of entries once, and each lookup's binary
 * search relies on that order. Nothing decompressed is kept, so each get decodes the stream again.
 */
#include "host/app/embedded_asset_table.hpp"

#include <algorithm>
#include <utility>

#include "runtime/brotli.hpp"

namespace kelto::host {

EmbeddedAssetTable::EmbeddedAssetTable(std::span<const EmbeddedAsset> entries,
                                       std::vector<CspHash> global_hashes,
                                       HashesByKey hashes_by_key)
    : entries_(entries.begin(), entries.end()),
      global_hashes_(std::move(global_hashes)),
      hashes_by_key_(std::move(hashes_by_key)) {
    // Being stable, the sort keeps entries with equal keys in their given order, and get then
    // finds the first of them.
    std::ranges::stable_sort(entries_, {}, &EmbeddedAsset::key);
}

std::optional<std::vector<std::uint8_t>> EmbeddedAssetTable::get(std::string_view key) const {
    const auto found = std::ranges::lower_bound(entries_, key, {}, &EmbeddedAsset::key);
    // The search stops at the first key not less than the one asked for: with "/a" and "/c"
    // stored, "/b" lands on "/c", so equality is checked too.
    if (found == entries_.end() || found->key != key) {
        return std::nullopt;
    }
    // A stream that does not decode is treated as if the entry were not there.
    return runtime::brotli_decompress(found->stream);
}

std::vector<CspHash> EmbeddedAssetTable::csp_hashes(std::string_view key) const {
    std::vector<CspHash> hashes = global_hashes_;
    if (const auto found = hashes_by_key_.find(key); found != hashes_by_key_.end()) {
        hashes.insert(hashes.end(), found->second.begin(), found->second.end());
    }
    return hashes;
}

}  // namespace kelto::host
