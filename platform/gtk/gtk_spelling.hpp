#pragma once
// The engine's spell checking, through its back end (Enchant and the dictionaries it finds).
#include <webkit2/webkit2.h>

#include <span>
#include <string>
#include <vector>

namespace kelto::platform::gtk {

// The tags of the dictionaries the back end can load ("en_US", "de_DE", ...).
std::vector<std::string> spelling_dictionaries();

// Spell checking in `languages` for every web view of the context; none turns it off. The
// engine holds one setting for the whole process, so every context gets the same.
void apply_spell_checking(WebKitWebContext* context, std::span<const std::string> languages);

}  // namespace kelto::platform::gtk
