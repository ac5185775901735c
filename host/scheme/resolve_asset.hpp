#pragma once
// Finding the embedded asset that answers a local-scheme path.
#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "host/core/asset_source.hpp"
#include "host/scheme/asset_answer.hpp"

namespace kelto::host::scheme {

// Tries the path itself, then with ".html", then as a folder's "index.html", and finally the
// root "/index.html", so every path of a single-page front end lands on a page. Fails with
// "asset not found: " and the normalised path when even the root page cannot be read. A path
// longer than any key of the source goes straight to the root page.
//
// Served pages get no Content-Security-Policy: the program configures none, so no policy is
// built and `AssetAnswer::policy` stays empty.
std::expected<AssetAnswer, std::string> resolve_asset(std::string_view raw_path,
                                                      const AssetSource& assets);

// The same, but an entry of more than `read_limit` bytes is not read: the result is then nothing,
// so that the caller can resolve the path again where a long read does no harm.
std::optional<std::expected<AssetAnswer, std::string>> resolve_asset_within(
    std::string_view raw_path, const AssetSource& assets, std::size_t read_limit);

}  // namespace kelto::host::scheme
