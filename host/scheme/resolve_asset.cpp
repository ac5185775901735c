/*
 * Resolves a raw path by normalising it, listing the keys that may answer it and reading the first
 * one that is found and readable. The key that matched decides whether the bytes are repaired as a
 * page, while the requested path helps decide the content type.
 */
#include "host/scheme/resolve_asset.hpp"

#include <cstdint>
#include <utility>
#include <vector>

#include "host/scheme/asset_content_type.hpp"
#include "host/scheme/requested_path.hpp"
#include "runtime/utf8.hpp"

namespace kelto::host::scheme {

namespace {

constexpr std::string_view kRootPage = "/index.html";

// Pages always reach the engine as valid UTF-8, whatever the table holds.
void repair_utf8(std::vector<std::uint8_t>& bytes) {
    // This view points into the vector, so the repaired text is built as a separate string before
    // the vector is overwritten.
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (runtime::is_valid_utf8(text)) {
        return;
    }
    const std::string repaired = runtime::utf8_lossy(text);
    bytes.assign(repaired.begin(), repaired.end());
}

// "docs" gives "/docs", "/docs.html", "/docs/index.html" and "/index.html", in order of
// preference. An incomplete path holds only the end of the request and cannot serve as a key, so
// just the root page is tried.
std::vector<std::string> candidate_keys(const RequestedPath& path) {
    if (!path.complete) {
        return {std::string(kRootPage)};
    }
    std::string base = path.text.starts_with('/') ? path.text : "/" + path.text;
    std::string html = base + ".html";
    std::string folder = base + "/index.html";
    return {std::move(base), std::move(html), std::move(folder), std::string(kRootPage)};
}

AssetAnswer answer_with(std::string_view key, std::vector<std::uint8_t> bytes,
                        std::string_view path) {
    if (key.ends_with(".html")) {
        repair_utf8(bytes);
    }
    AssetAnswer answer;
    // The type is read from the bytes before they are moved into the answer, and after any repair.
    answer.content_type = std::string(asset_content_type(bytes, path));
    answer.body = std::move(bytes);
    return answer;
}

}  // namespace

std::optional<std::expected<AssetAnswer, std::string>> resolve_asset_within(
    std::string_view raw_path, const AssetSource& assets, std::size_t read_limit) {
    const RequestedPath path = requested_path_for_keys(raw_path, assets.longest_key());
    for (const auto& key : candidate_keys(path)) {
        const auto entry = assets.find(key);
        if (!entry) {
            continue;
        }
        // Checked before reading. Trying the next key instead would answer with a different asset
        // than an unlimited call might.
        if (entry->size() > read_limit) {
            return std::nullopt;
        }
        // An entry that cannot be read counts as missing.
        if (auto bytes = entry->read()) {
            return answer_with(key, std::move(*bytes), path.text);
        }
    }
    // Only here is a long path decoded whole: the error names it.
    return std::unexpected("asset not found: " +
                           (path.complete ? path.text : normalise_requested_path(raw_path)));
}

std::expected<AssetAnswer, std::string> resolve_asset(std::string_view raw_path,
                                                      const AssetSource& assets) {
    // No entry is larger than SIZE_MAX, so the outer optional always holds a result here.
    return *resolve_asset_within(raw_path, assets, SIZE_MAX);
}

}  // namespace kelto::host::scheme
