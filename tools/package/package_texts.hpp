#pragma once
// The text files installed with the application and the settings handed to the packager, each
// written from the package facts alone.
#include <cstdint>
#include <string>

#include "tools/package/package_facts.hpp"

namespace kelto::tools {

// Seconds since the epoch of the source the build was made from; stamps the release.
struct ReleaseTime {
    std::int64_t seconds = 0;
};

std::string iso_date(ReleaseTime time);      // 2026-12-16
std::string year(ReleaseTime time);          // 2026
std::string rfc2822_date(ReleaseTime time);  // Wed, 16 Dec 2026 10:20:30 +0000

// share/applications/<identifier>.desktop
std::string desktop_entry(const PackageFacts& facts);

// share/metainfo/<identifier>.metainfo.xml
std::string metainfo(const PackageFacts& facts, ReleaseTime release);

// share/man/man1/<package name>.1 (before compression)
std::string manual_page(const PackageFacts& facts, ReleaseTime release);

// share/doc/<package name>/copyright and changelog (before compression)
std::string debian_copyright(const PackageFacts& facts, ReleaseTime release);
std::string debian_changelog(const PackageFacts& facts, ReleaseTime release);

// CPack and install settings, read by cpack and by the install script. The release time
// becomes every time stamp in the package unless the build sets SOURCE_DATE_EPOCH itself.
std::string package_settings_cmake(const PackageFacts& facts, ReleaseTime release);

// Info.plist of the application bundle on the other desktop system, whose executable keeps the
// build's file name.
std::string bundle_info_plist(const PackageFacts& facts, const std::string& executable_name);

}  // namespace kelto::tools
