#include "tools/package/package_texts.hpp"
#include "tools/package/text_escapes.hpp"

namespace kelto::tools {
namespace {

// Debian wants the extended description in lines of fewer than 80 characters.
std::string wrapped(const std::string& text, std::size_t width) {
    std::string out;
    std::size_t line_length = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::size_t word_length = end - start;
        if (line_length > 0 && line_length + 1 + word_length > width) {
            out += '\n';
            line_length = 0;
        } else if (line_length > 0) {
            out += ' ';
            ++line_length;
        }
        out.append(text, start, word_length);
        line_length += word_length;
        start = end + 1;
    }
    return out;
}

}  // namespace

std::string package_settings_cmake(const PackageFacts& facts, ReleaseTime release) {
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
    text += set("CPACK_DEBIAN_PACKAGE_DESCRIPTION",
                facts.summary + "\n" + wrapped(facts.long_description, 72));
    // cpack stamps files and archive members with SOURCE_DATE_EPOCH rather than the time of
    // the packaging run, so the same build always makes the same package.
    text += "if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})\n";
    text +=
        "    set(ENV{SOURCE_DATE_EPOCH} " + cmake_string(std::to_string(release.seconds)) + ")\n";
    text += "endif()\n";
    return text;
}

}  // namespace kelto::tools
