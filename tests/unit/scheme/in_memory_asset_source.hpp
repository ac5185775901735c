#pragma once
// An asset table held as plain bytes, which also remembers the keys it was asked for.
#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/app/asset_source.hpp"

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
        assets_.insert_or_assign(std::move(key), std::move(bytes));
    }

    std::optional<std::vector<std::uint8_t>> get(std::string_view key) const override {
        asked_.emplace_back(key);
        const auto found = assets_.find(key);
        if (found == assets_.end()) {
            return std::nullopt;
        }
        return bytes_of(found->second);
    }

    std::vector<CspHash> csp_hashes(std::string_view) const override { return {}; }

    const std::vector<std::string>& asked() const { return asked_; }

  private:
    std::map<std::string, std::string, std::less<>> assets_;
    mutable std::vector<std::string> asked_;
};

}  // namespace kelto::host::scheme::testing
