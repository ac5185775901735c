#pragma once
// Test pages from a folder, served before the embedded table under the same keys.
#include <filesystem>
#include <memory>

#include "host/core/asset_source.hpp"

namespace kelto::test {

class DirectoryOverlayAssets final : public host::AssetSource {
  public:
    // The folder is opened once, here; a folder that cannot be opened serves nothing of its own.
    DirectoryOverlayAssets(const std::filesystem::path& root,
                           std::shared_ptr<const host::AssetSource> embedded);
    ~DirectoryOverlayAssets() override;
    DirectoryOverlayAssets(const DirectoryOverlayAssets&) = delete;
    DirectoryOverlayAssets& operator=(const DirectoryOverlayAssets&) = delete;

    // A key names a regular file inside the folder (symbolic links are followed only while they
    // stay inside). Any error of the file system, and a key with a NUL, count as "no such file":
    // the embedded table answers instead.
    std::unique_ptr<host::AssetEntry> find(std::string_view key) const override;
    std::size_t longest_key() const override;
    std::vector<host::CspHash> csp_hashes(std::string_view key) const override;

  private:
    int root_ = -1;
    std::shared_ptr<const host::AssetSource> embedded_;
};

}  // namespace kelto::test
