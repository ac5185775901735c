#include "tools/package/package_texts.hpp"
#include "tools/package/text_escapes.hpp"

namespace kelto::tools {

std::string package_settings_cmake(const PackageFacts& facts) {
    const auto set = [](const std::string& name, const std::string& value) {
        return "set(" + name + " " + cmake_string(value) + ")\n";
    };
    std::string text = "# Written by the package files generator from the compiled-in records.\n";
    text += set("KELTO_PACKAGE_NAME", facts.package_name);
    text += set("KELTO_APP_IDENTIFIER", facts.identifier);
    text += set("CPACK_PACKAGE_NAME", facts.package_name);
    text += set("CPACK_PACKAGE_VERSION", facts.version);
    text += set("CPACK_PACKAGE_VENDOR", facts.product_name);
    text += set("CPACK_PACKAGE_HOMEPAGE_URL", facts.homepage);
    text += set("CPACK_PACKAGE_CONTACT", facts.maintainer);
    text += set("CPACK_DEBIAN_PACKAGE_MAINTAINER", facts.maintainer);
    text += set("CPACK_DEBIAN_PACKAGE_SECTION", facts.debian_section);
    text += set("CPACK_DEBIAN_PACKAGE_PRIORITY", facts.debian_priority);
    text += set("CPACK_DEBIAN_PACKAGE_HOMEPAGE", facts.homepage);
    // Debian's form: the synopsis, then the extended description indented by one space.
    text += set("CPACK_DEBIAN_PACKAGE_DESCRIPTION", facts.summary + "\n" + facts.long_description);
    return text;
}

}  // namespace kelto::tools
