/*
 * Builds the command families over the one host passed in and returns them in registration order,
 * so moving a push_back here changes that order.
 */
#include "host/app/builtin_families.hpp"

#include "host/commands/families.hpp"
#include "host/commands/family_host.hpp"
#include "host/events/event_family.hpp"

namespace kelto::host {

std::vector<std::unique_ptr<CommandFamily>> make_builtin_families(FamilyHost& host) {
    std::vector<std::unique_ptr<CommandFamily>> families;
    const TaskPoster poster = host.poster();
    families.push_back(commands::make_path_family(poster, host.context(), host));
    // The lambda holds the host by reference and discards the result of run_on_main_thread, so the
    // event family is not told whether its task was accepted.
    families.push_back(std::make_unique<events::EventFamily>(
        host.events(), [&host](Task task) { host.run_on_main_thread(std::move(task)); }));
    families.push_back(commands::make_window_family(poster, host, host));
    families.push_back(commands::make_webview_family(poster, host));
    families.push_back(commands::make_app_family(poster, host.context()));
    families.push_back(commands::make_resources_family(poster, host));
    families.push_back(commands::make_image_family(poster, host));
    families.push_back(commands::make_menu_family(poster, host, host, host, host));
    return families;
}

}  // namespace kelto::host
