#pragma once
// The built-in command families that answer pages' calls, one file each.
#include <memory>

#include "host/commands/command_family.hpp"

namespace kelto::host {
class FamilyHost;
}

namespace kelto::host::commands {

// The host outlives every family made from it.
std::unique_ptr<CommandFamily> make_path_family(FamilyHost& host);
std::unique_ptr<CommandFamily> make_window_family(FamilyHost& host);
std::unique_ptr<CommandFamily> make_webview_family(FamilyHost& host);
std::unique_ptr<CommandFamily> make_app_family(FamilyHost& host);
std::unique_ptr<CommandFamily> make_resources_family(FamilyHost& host);
std::unique_ptr<CommandFamily> make_image_family(FamilyHost& host);
std::unique_ptr<CommandFamily> make_menu_family(FamilyHost& host);

}  // namespace kelto::host::commands
