/*
 * Builds the AppStream metainfo XML that describes the application to software centres. Plain
 * elements go through a small helper and nested ones are written out by hand, with a single
 * release entry for the current version.
 */
#include "tools/package/package_texts.hpp"
#include "tools/package/text_escapes.hpp"

namespace kelto::tools {

std::string metainfo(const PackageFacts& facts, ReleaseTime release) {
    // Escapes the value but not the name, which must be a valid element name.
    const auto element = [](const std::string& name, const std::string& value) {
        return "  <" + name + ">" + xml_text(value) + "</" + name + ">\n";
    };
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    text += "<component type=\"desktop-application\">\n";
    text += element("id", facts.identifier);
    text += element("metadata_license", facts.metadata_license);
    text += element("project_license", facts.project_license);
    text += element("name", facts.product_name);
    text += element("summary", facts.summary);
    text += "  <description>\n";
    text += "    <p>" + xml_text(facts.long_description) + "</p>\n";
    text += "  </description>\n";
    // Has to equal the installed desktop file's name, which the package files generator also forms
    // as identifier plus ".desktop".
    text += "  <launchable type=\"desktop-id\">" + xml_text(facts.identifier + ".desktop") +
            "</launchable>\n";
    text += "  <url type=\"homepage\">" + xml_text(facts.homepage) + "</url>\n";
    text += "  <provides>\n";
    text += "    <binary>" + xml_text(facts.package_name) + "</binary>\n";
    text += "  </provides>\n";
    text += "  <categories>\n";
    // Splits at ";" without an empty last item: for "Network;" end is 7, the item is "Network" and
    // start becomes 8, the string's size. Without a final ";" find gives npos, substr stops at the
    // string's end, and start = npos ends the loop.
    for (std::size_t start = 0; start < facts.categories.size();) {
        const std::size_t end = facts.categories.find(';', start);
        text += "    <category>" + xml_text(facts.categories.substr(start, end - start)) +
                "</category>\n";
        start = end == std::string::npos ? end : end + 1;
    }
    text += "  </categories>\n";
    text += "  <content_rating type=\"" + xml_text(facts.content_rating) + "\"/>\n";
    text += "  <releases>\n";
    text += "    <release version=\"" + xml_text(facts.version) + "\" date=\"" + iso_date(release) +
            "\"/>\n";
    text += "  </releases>\n";
    text += "</component>\n";
    return text;
}

}  // namespace kelto::tools
