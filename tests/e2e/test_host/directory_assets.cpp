#include "tests/e2e/test_host/directory_assets.hpp"

#include <fstream>
#include <iterator>

namespace kelto::test {

DirectoryOverlayAssets::DirectoryOverlayAssets(std::filesystem::path root,
                                               std::shared_ptr<const host::AssetSource> embedded)
    : root_(std::filesystem::weakly_canonical(std::move(root))), embedded_(std::move(embedded)) {}

std::optional<std::vector<std::uint8_t>> DirectoryOverlayAssets::get(std::string_view key) const {
    if (key.starts_with('/')) {
        auto path = std::filesystem::weakly_canonical(root_ / std::filesystem::path(key.substr(1)));
        // Keys never reach outside the folder, and folders are not files.
        const bool inside = path.native().starts_with(root_.native() + "/");
        if (inside && std::filesystem::is_regular_file(path)) {
            std::ifstream in(path, std::ios::binary);
            return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
        }
    }
    return embedded_->get(key);
}

std::vector<host::CspHash> DirectoryOverlayAssets::csp_hashes(std::string_view key) const {
    return embedded_->csp_hashes(key);
}

}  // namespace kelto::test
