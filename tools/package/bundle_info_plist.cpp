/*
 * Builds the macOS bundle's property list as one string, from the shared package facts and an
 * executable name that the caller supplies.
 */
#include "tools/package/package_texts.hpp"
#include "tools/package/text_escapes.hpp"

namespace kelto::tools {

std::string bundle_info_plist(const PackageFacts& facts, const std::string& executable_name) {
    // Only the value is escaped; the key goes in as it is and must already be valid XML text.
    const auto entry = [](const std::string& key, const std::string& value) {
        return "  <key>" + key + "</key>\n  <string>" + xml_text(value) + "</string>\n";
    };
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    text +=
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";
    text += "<plist version=\"1.0\">\n<dict>\n";
    text += entry("CFBundleDevelopmentRegion", "en");
    text += entry("CFBundleExecutable", executable_name);
    text += entry("CFBundleIdentifier", facts.identifier);
    text += entry("CFBundleName", facts.product_name);
    text += entry("CFBundleDisplayName", facts.product_name);
    text += entry("CFBundlePackageType", "APPL");
    text += entry("CFBundleShortVersionString", facts.version);
    text += entry("CFBundleVersion", facts.version);
    // Names a file in the bundle's Resources folder, so the icon has to be installed there under
    // exactly this name.
    text += entry("CFBundleIconFile", "icon.icns");
    text += entry("LSMinimumSystemVersion", "11.0");
    // A boolean is an element of its own, so it cannot go through entry(), which writes strings.
    text += "  <key>NSHighResolutionCapable</key>\n  <true/>\n";
    text += "</dict>\n</plist>\n";
    return text;
}

}  // namespace kelto::tools
