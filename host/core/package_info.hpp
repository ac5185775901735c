#pragma once
#include <string>

#include "runtime/semver.hpp"

namespace kelto::host {

struct PackageInfo {
    std::string name;
    runtime::SemVer version;
    std::string authors;
    std::string description;
    std::string package_name;
};

}  // namespace kelto::host
