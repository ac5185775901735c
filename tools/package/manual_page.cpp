/*
 * Builds the section 1 manual page as roff source. Values from the facts pass through roff_text,
 * while the macros and font changes around them are written directly so that they keep their
 * meaning.
 */
#include <algorithm>
#include <cctype>

#include "tools/package/package_texts.hpp"
#include "tools/package/text_escapes.hpp"

namespace kelto::tools {

std::string manual_page(const PackageFacts& facts, ReleaseTime release) {
    std::string title = facts.package_name;
    // The lambda takes unsigned char because std::toupper is undefined for negative values, which
    // a plain char can hold.
    std::ranges::transform(title, title.begin(),
                           [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // \fI starts italics and \fP returns to the previous font; both stay outside roff_text. The
    // variable name is printed literally, not expanded.
    const std::string data_folder = "\\fI$XDG_DATA_HOME\\fP/" + roff_text(facts.identifier);
    const std::string cache_folder = "\\fI$XDG_CACHE_HOME\\fP/" + roff_text(facts.identifier);

    std::string text;
    text += ".TH " + roff_text(title) + " 1 \"" + iso_date(release) + "\" \"" +
            roff_text(facts.product_name + " " + facts.version) + "\" \"User Commands\"\n";
    text += ".SH NAME\n";
    // The "\-" between name and summary is the separator that manual page indexers look for.
    text += roff_text(facts.package_name) + " \\- " + roff_text(facts.summary) + "\n";
    text += ".SH SYNOPSIS\n";
    text += ".B " + roff_text(facts.package_name) + "\n";
    text += ".SH DESCRIPTION\n";
    text += roff_text(facts.long_description) + "\n";
    text += ".PP\n";
    text += "The window opens \\fI" + roff_text(facts.app_url) + "\\fP.\n";
    text += ".PP\n";
    text +=
        "Every setting is built in: the program reads no options, environment variables or "
        "configuration files.\n";
    text += ".SH FILES\n";
    // .TP takes the next line as the tag and the text after it as the indented description, so
    // each folder needs its own line.
    text += ".TP\n" + data_folder + "\n";
    text += "Cookies and local storage of the service.\n";
    text += ".TP\n" + cache_folder + "\n";
    text += "The web engine's cache.\n";
    text += ".SH EXIT STATUS\n";
    text +=
        "0 when the window is closed or the application is quit; 101 after a fatal error, "
        "which is reported on standard error.\n";
    text += ".SH SEE ALSO\n";
    text += roff_text(facts.homepage) + "\n";
    return text;
}

}  // namespace kelto::tools
