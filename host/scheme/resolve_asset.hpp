#pragma once
// Finding the embedded asset that answers a local-scheme path.
#include <expected>
#include <string>
#include <string_view>

#include "host/app/asset_source.hpp"
#include "host/scheme/asset_answer.hpp"

namespace kelto::host::scheme {

// Tries the path itself, then with ".html", then as a folder's "index.html", and finally the
// root "/index.html", so every path of a single-page front end lands on a page. Fails with
// "asset not found: " and the normalised path when even the root page cannot be read.
//
// Served pages get no Content-Security-Policy: the program configures none, so no policy is
// built and `AssetAnswer::policy` stays empty.
std::expected<AssetAnswer, std::string> resolve_asset(std::string_view raw_path,
                                                      const AssetSource& assets);

}  // namespace kelto::host::scheme
