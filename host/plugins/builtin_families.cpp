#include "host/plugins/builtin_families.hpp"

#include <algorithm>

namespace kelto::host {

BuiltinFamily::BuiltinFamily(std::string name, std::vector<std::string> commands)
    : name_(std::move(name)), commands_(std::move(commands)) {}

std::expected<void, std::string> BuiltinFamily::setup(const boost::json::value& settings) {
    if (!settings.is_null() && !settings.is_object()) {
        return std::unexpected("settings must be an object");
    }
    return {};
}

bool BuiltinFamily::knows_command(std::string_view command) const {
    return std::ranges::find(commands_, command) != commands_.end();
}

std::vector<std::unique_ptr<CommandFamily>> make_builtin_families() {
    std::vector<std::unique_ptr<CommandFamily>> families;
    // The commands of each family arrive with the command set; until then a call reaches the
    // family and is answered as an unknown command.
    for (const char* name :
         {"path", "event", "window", "webview", "app", "resources", "image", "menu"}) {
        families.push_back(std::make_unique<BuiltinFamily>(name, std::vector<std::string>{}));
    }
    return families;
}

void replace_family(std::vector<std::unique_ptr<CommandFamily>>& families,
                    std::unique_ptr<CommandFamily> family) {
    for (auto& entry : families) {
        if (entry->name() == family->name()) {
            entry = std::move(family);
            return;
        }
    }
    families.push_back(std::move(family));
}

}  // namespace kelto::host
