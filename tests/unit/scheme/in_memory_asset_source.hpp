/*
 * Stands in for the real asset source in tests: a lookup notes the key, searches an ordered map
 * and hands back an entry with its own copy of the bytes. The longest key is a plain setting that
 * tests choose, not a figure worked out from the stored keys.
 */
#pragma once
// An asset table held as plain bytes, which also remembers the keys it was asked for.
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/core/asset_source.hpp"

namespace kelto::host::scheme::testing {

inline std::vector<std::uint8_t> bytes_of(std::string_view text) {
    return {text.begin(), text.end()};
}

inline std::string text_of(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

class InMemoryAssetSource : public AssetSource {
  public:
    InMemoryAssetSource() = default;
    // Key -> the asset's bytes, written as text.
    InMemoryAssetSource(std::initializer_list<std::pair<const std::string, std::string>> assets)
        : assets_(assets) {}

    void put(std::string key, std::string bytes) {
        // Replaces the bytes when the key is already there.
        assets_.insert_or_assign(std::move(key), std::move(bytes));
    }

    std::unique_ptr<AssetEntry> find(std::string_view key) const override {
        // Noted before the search, so asked() also shows the keys that missed, in call order and
        // with repeats.
        asked_.emplace_back(key);
        const auto found = assets_.find(key);
        if (found == assets_.end()) {
            return nullptr;
        }
        // The entry copies the bytes, so a later put() does not change an entry already handed
        // out.
        return std::make_unique<Entry>(found->second);
    }

    std::size_t longest_key() const override { return longest_key_; }
    void set_longest_key(std::size_t length) { longest_key_ = length; }

    std::vector<CspHash> csp_hashes(std::string_view) const override { return {}; }

    const std::vector<std::string>& asked() const { return asked_; }

  private:
    class Entry final : public AssetEntry {
      public:
        explicit Entry(std::string bytes) : bytes_(std::move(bytes)) {}
        std::size_t size() const override { return bytes_.size(); }
        std::optional<std::vector<std::uint8_t>> read() const override { return bytes_of(bytes_); }

      private:
        std::string bytes_;
    };

    // The transparent comparison lets find() search with a string_view without building a string
    // first.
    std::map<std::string, std::string, std::less<>> assets_;
    std::size_t longest_key_ = 255;
    // Mutable because find() is const in the interface but still has to record the key.
    mutable std::vector<std::string> asked_;
};

}  // namespace kelto::host::scheme::testing
