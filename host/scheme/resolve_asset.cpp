#include "host/scheme/resolve_asset.hpp"

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "host/scheme/asset_content_type.hpp"
#include "host/scheme/requested_path.hpp"
#include "runtime/utf8.hpp"

namespace kelto::host::scheme {

namespace {

struct FoundAsset {
    std::string key;
    std::vector<std::uint8_t> bytes;
};

std::optional<FoundAsset> find_first_asset(const std::string& path, const AssetSource& assets) {
    const std::string base = path.starts_with('/') ? path : "/" + path;
    const std::array candidates{base, base + ".html", base + "/index.html",
                                std::string("/index.html")};
    for (const auto& key : candidates) {
        if (auto bytes = assets.get(key)) {
            return FoundAsset{key, std::move(*bytes)};
        }
    }
    return std::nullopt;
}

// Pages always reach the engine as valid UTF-8, whatever the table holds.
void repair_utf8(std::vector<std::uint8_t>& bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (runtime::is_valid_utf8(text)) {
        return;
    }
    const std::string repaired = runtime::utf8_lossy(text);
    bytes.assign(repaired.begin(), repaired.end());
}

}  // namespace

std::expected<AssetAnswer, std::string> resolve_asset(std::string_view raw_path,
                                                      const AssetSource& assets) {
    const std::string path = normalise_requested_path(raw_path);
    auto found = find_first_asset(path, assets);
    if (!found) {
        return std::unexpected("asset not found: " + path);
    }
    if (found->key.ends_with(".html")) {
        repair_utf8(found->bytes);
    }
    AssetAnswer answer;
    answer.content_type = std::string(asset_content_type(found->bytes, path));
    answer.body = std::move(found->bytes);
    return answer;
}

}  // namespace kelto::host::scheme
