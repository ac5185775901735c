/*
 * Assembles the list of command families the host starts with, and lets a family take the place of
 * another with the same name.
 */
#include "host/plugins/builtin_families.hpp"

#include <algorithm>

#include "host/commands/families.hpp"

namespace kelto::host {

BuiltinFamily::BuiltinFamily(std::string name, std::vector<std::string> commands)
    : name_(std::move(name)), commands_(std::move(commands)) {}

// Null stands for no settings and passes, as does an object, whose contents are not looked at; a
// number, string, boolean or array is refused.
std::expected<void, std::string> BuiltinFamily::setup(const boost::json::value& settings) {
    if (!settings.is_null() && !settings.is_object()) {
        return std::unexpected("settings must be an object");
    }
    return {};
}

bool BuiltinFamily::knows_command(std::string_view command) const {
    return std::ranges::find(commands_, command) != commands_.end();
}

std::vector<std::unique_ptr<CommandFamily>> make_builtin_families(Application& app) {
    std::vector<std::unique_ptr<CommandFamily>> families;
    families.push_back(commands::make_path_family(app));
    // The event commands arrive with the page events; until then a call reaches the family and
    // is answered as an unknown command.
    families.push_back(std::make_unique<BuiltinFamily>("event", std::vector<std::string>{}));
    families.push_back(commands::make_window_family(app));
    families.push_back(commands::make_webview_family(app));
    families.push_back(commands::make_app_family(app));
    families.push_back(commands::make_resources_family(app));
    families.push_back(commands::make_image_family(app));
    families.push_back(commands::make_menu_family(app));
    return families;
}

// The first family with the same name is replaced in its own position and destroyed; without a
// match the new one goes to the end. `family` must not be null, since its name is read during the
// search.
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
