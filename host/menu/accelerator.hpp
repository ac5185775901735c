#pragma once
// Keyboard shortcuts of menu items, parsed from texts such as "CmdOrCtrl+Shift+Z".
#include <expected>
#include <string>
#include <string_view>

namespace kelto::host::menu {

struct Accelerator {
    bool control = false;
    bool shift = false;
    bool alt = false;
    bool super = false;
    // "A".."Z", "0".."9", "F1".."F24", a named key ("Space", "Enter", "Up", "Plus", ...) or one
    // punctuation character.
    std::string key{};
    bool operator==(const Accelerator&) const = default;
};

// Modifiers and key joined by "+", in any case. Command, Cmd, CmdOrCtrl and CommandOrControl mean
// Control on this desktop; Super and Meta mean the Super key; Option means Alt.
std::expected<Accelerator, std::string> parse_accelerator(std::string_view text);

// The canonical text, for example "Control+Shift+Z".
std::string accelerator_text(const Accelerator& accelerator);

}  // namespace kelto::host::menu
