#pragma once
// The built-in command families that answer pages' calls, one file each. Each takes the poster
// of the main loop its commands answer through and the roles of the application it uses.
#include <memory>

#include "host/commands/command_family.hpp"
#include "host/lifecycle/event_loop.hpp"

namespace kelto::host {
struct AppContext;
class WindowDirectory;
class ResourceTables;
class MenuAccess;
class ChannelOpener;
class ScreenQueries;
class FolderQueries;
}  // namespace kelto::host

namespace kelto::host::commands {

// Every role outlives the families made from it.
std::unique_ptr<CommandFamily> make_path_family(TaskPoster poster, const AppContext& context,
                                                const FolderQueries& folders);
std::unique_ptr<CommandFamily> make_window_family(TaskPoster poster, WindowDirectory& windows,
                                                  const ScreenQueries& screen);
std::unique_ptr<CommandFamily> make_webview_family(TaskPoster poster, WindowDirectory& windows);
std::unique_ptr<CommandFamily> make_app_family(TaskPoster poster, const AppContext& context);
std::unique_ptr<CommandFamily> make_resources_family(TaskPoster poster, ResourceTables& tables);
std::unique_ptr<CommandFamily> make_image_family(TaskPoster poster, ResourceTables& tables);
std::unique_ptr<CommandFamily> make_menu_family(TaskPoster poster, WindowDirectory& windows,
                                                ResourceTables& tables, MenuAccess& menu,
                                                ChannelOpener& channels);

}  // namespace kelto::host::commands
