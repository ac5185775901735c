#pragma once
#include <expected>
#include <string>

#include "host/core/config.hpp"
#include "host/core/package_info.hpp"
#include "src/app_constants.hpp"

namespace kelto::app {

// The configuration record of this program. Plain construction: nothing is parsed here.
host::Config make_config(const AppConstants& constants);

// The package information; the version text must parse as a semantic version.
std::expected<host::PackageInfo, std::string> make_package_info(const AppConstants& constants);

}  // namespace kelto::app
