#include "tools/package/package_texts.hpp"
#include "tools/package/text_escapes.hpp"

namespace kelto::tools {

std::string desktop_entry(const PackageFacts& facts) {
    std::string text = "[Desktop Entry]\n";
    text += "Type=Application\n";
    text += "Version=1.4\n";
    text += "Name=" + desktop_entry_value(facts.product_name) + "\n";
    text += "Comment=" + desktop_entry_value(facts.summary) + "\n";
    // The package name is a plain word (Debian package name rules), so it needs no quoting.
    text += "Exec=" + facts.package_name + "\n";
    text += "TryExec=" + facts.package_name + "\n";
    text += "Icon=" + desktop_entry_value(facts.identifier) + "\n";
    text += "Terminal=false\n";
    text += "Categories=" + facts.categories + "\n";
    text += "Keywords=" + facts.keywords + "\n";
    // The window's class is the identifier (see the platform's start-up).
    text += "StartupWMClass=" + desktop_entry_value(facts.identifier) + "\n";
    text += "StartupNotify=true\n";
    return text;
}

}  // namespace kelto::tools
