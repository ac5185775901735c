#pragma once
// Test pages from a folder, served before the embedded table under the same keys.
#include <filesystem>
#include <memory>

#include "host/app/asset_source.hpp"

namespace kelto::test {

class DirectoryOverlayAssets final : public host::AssetSource {
  public:
    DirectoryOverlayAssets(std::filesystem::path root,
                           std::shared_ptr<const host::AssetSource> embedded);

    std::optional<std::vector<std::uint8_t>> get(std::string_view key) const override;
    std::vector<host::CspHash> csp_hashes(std::string_view key) const override;

  private:
    std::filesystem::path root_;
    std::shared_ptr<const host::AssetSource> embedded_;
};

}  // namespace kelto::test
