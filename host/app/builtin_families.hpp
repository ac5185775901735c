#pragma once
// The built-in command families, in the order they are registered.
#include <memory>
#include <vector>

#include "host/commands/command_family.hpp"

namespace kelto::host {

class FamilyHost;

// "path", "event", "window", "webview", "app", "resources", "image", "menu". The host
// outlives them.
std::vector<std::unique_ptr<CommandFamily>> make_builtin_families(FamilyHost& host);

}  // namespace kelto::host
