#include "host/commands/builtin_families.hpp"

#include <algorithm>

#include "host/commands/families.hpp"
#include "host/commands/family_host.hpp"
#include "host/events/event_family.hpp"

namespace kelto::host {

BuiltinFamily::BuiltinFamily(std::string name, std::vector<std::string> commands)
    : name_(std::move(name)), commands_(std::move(commands)) {}

BuiltinFamily::BuiltinFamily(const CommandList& commands)
    : name_(commands.family), commands_(commands.commands.begin(), commands.commands.end()) {}

// An exact, case-sensitive comparison with each name in turn; an empty list knows no command.
bool BuiltinFamily::knows_command(std::string_view command) const {
    return std::ranges::find(commands_, command) != commands_.end();
}

std::vector<std::unique_ptr<CommandFamily>> make_builtin_families(FamilyHost& host) {
    std::vector<std::unique_ptr<CommandFamily>> families;
    families.push_back(commands::make_path_family(host));
    // The callback holds `host` by reference and may be called long after this function returns,
    // so the host has to live as long as the family. It hands each task over to the main thread.
    families.push_back(std::make_unique<events::EventFamily>(
        host.events(), [&host](Task task) { host.run_on_main_thread(std::move(task)); }));
    families.push_back(commands::make_window_family(host));
    families.push_back(commands::make_webview_family(host));
    families.push_back(commands::make_app_family(host));
    families.push_back(commands::make_resources_family(host));
    families.push_back(commands::make_image_family(host));
    families.push_back(commands::make_menu_family(host));
    return families;
}

}  // namespace kelto::host
