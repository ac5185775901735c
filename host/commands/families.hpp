#pragma once
// The built-in command families that answer pages' calls, one file each.
#include <memory>

#include "host/plugins/command_family.hpp"

namespace kelto::host {
class Application;
}

namespace kelto::host::commands {

// The application outlives every family it registers.
std::unique_ptr<CommandFamily> make_path_family(Application& app);
std::unique_ptr<CommandFamily> make_window_family(Application& app);
std::unique_ptr<CommandFamily> make_webview_family(Application& app);
std::unique_ptr<CommandFamily> make_app_family(Application& app);
std::unique_ptr<CommandFamily> make_resources_family(Application& app);
std::unique_ptr<CommandFamily> make_image_family(Application& app);
std::unique_ptr<CommandFamily> make_menu_family(Application& app);

}  // namespace kelto::host::commands
