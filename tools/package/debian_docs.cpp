#include "tools/package/package_texts.hpp"

namespace kelto::tools {

std::string debian_copyright(const PackageFacts& facts, ReleaseTime release) {
    std::string text;
    text += "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n";
    text += "Upstream-Name: " + facts.package_name + "\n";
    text += "Upstream-Contact: " + facts.maintainer + "\n";
    text += "Source: " + facts.homepage + "\n";
    text += "\n";
    text += "Files: *\n";
    text += "Copyright: " + year(release) + " " + facts.maintainer + "\n";
    text += "License: " + facts.project_license + "\n";
    // The leading space makes this a continuation of the License field; without it the line would
    // be read as a new field.
    text += " All rights reserved. No licence is granted to copy, change or redistribute this\n";
    text += " software.\n";
    return text;
}

std::string debian_changelog(const PackageFacts& facts, ReleaseTime release) {
    std::string text;
    text += facts.package_name + " (" + facts.version + ") unstable; urgency=medium\n";
    text += "\n";
    text += "  * Release " + facts.version + ".\n";
    text += "\n";
    // The changelog format requires the space before the dashes and the two spaces before the
    // date.
    text += " -- " + facts.maintainer + "  " + rfc2822_date(release) + "\n";
    return text;
}

}  // namespace kelto::tools
