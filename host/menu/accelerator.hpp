#pragma once
// Keyboard shortcuts of menu items, parsed from texts such as "CmdOrCtrl+Shift+Z".
#include <expected>
#include <string>
#include <string_view>

#include "platform/menu.hpp"

namespace kelto::host::menu {

// The platform's shortcut as is: its key is "A".."Z", "0".."9", "F1".."F24", a named key
// ("Space", "Enter", "Up", "Plus", ...) or one punctuation character.
using Accelerator = platform::MenuAccelerator;

// Modifiers and key joined by "+", in any case. Command, Cmd, CmdOrCtrl and CommandOrControl mean
// Control on this desktop; Super and Meta mean the Super key; Option means Alt.
std::expected<Accelerator, std::string> parse_accelerator(std::string_view text);

// The canonical text, for example "Control+Shift+Z".
std::string accelerator_text(const Accelerator& accelerator);

}  // namespace kelto::host::menu
