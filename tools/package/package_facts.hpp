#pragma once
// Everything the installed files and the Debian package say about the application, gathered
// from the compiled-in configuration and package information, plus the few settings that only
// packaging for this desktop needs.
#include <cstdint>
#include <string>
#include <vector>

#include "host/core/config.hpp"
#include "host/core/package_info.hpp"

namespace kelto::tools {

struct PackageFacts {
    // From the compiled-in records.
    std::string identifier;    // desktop entry, metainfo, icon and window class name
    std::string product_name;  // "Name" everywhere a person reads it
    std::string version;
    std::string package_name;  // Debian package and installed executable
    std::string homepage;      // the service's address
    std::string app_url;       // the address the window opens

    // Packaging for this desktop only; the compiled-in records leave these unset. The package
    // information's own description names another desktop, so the launcher, the software
    // centre and the package manager read these instead.
    std::string summary;  // one line: desktop entry comment, metainfo summary, Debian synopsis
    std::string long_description;
    std::string categories;  // freedesktop menu categories, ";"-terminated
    std::string keywords;    // desktop entry keywords, ";"-terminated
    std::string debian_section;
    std::string debian_priority;
    std::string maintainer;  // "Name <address>"
    std::string metadata_license;
    std::string project_license;
    std::string content_rating;  // OARS version; no content attributes

    // The hicolor sizes: every size the icon generator draws for the packaging icons.
    std::vector<std::uint32_t> icon_sizes;
};

PackageFacts make_package_facts(const host::Config& config, const host::PackageInfo& package,
                                const std::string& service_host);

}  // namespace kelto::tools
