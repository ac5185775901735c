#pragma once
// The application context: the single value start-up builds once and moves into the application.
#include <memory>
#include <string>
#include <vector>

#include "host/acl/access_types.hpp"
#include "host/core/asset_source.hpp"
#include "host/core/config.hpp"
#include "host/core/package_info.hpp"
#include "runtime/rgba_image.hpp"
#include "runtime/url.hpp"

namespace kelto::host {

struct AppContext {
    Config config;
    // Shared with answers still being produced on the worker pool.
    std::shared_ptr<const AssetSource> assets;
    runtime::RgbaImage default_window_icon;
    // The default window icon's picture at the other sizes desktops draw window icons at,
    // ascending; windows given the default icon carry these too.
    std::vector<std::shared_ptr<const runtime::RgbaImage>> default_window_icon_sizes;
    PackageInfo package_info;
    acl::AccessList access_list;
};

}  // namespace kelto::host
