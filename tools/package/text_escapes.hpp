#pragma once
// Quoting for the text formats the package files are written in. Each throws
// std::invalid_argument for text the format cannot carry at all (control characters).
#include <string>
#include <string_view>

namespace kelto::tools {

// A desktop entry string value: backslash, newline, tab and carriage return escaped; with
// `in_list`, ";" too, since it separates list items.
std::string desktop_entry_value(std::string_view text, bool in_list = false);

// XML character data and attribute values.
std::string xml_text(std::string_view text);

// A roff line of running text: backslashes and hyphens escaped, no leading control character.
std::string roff_text(std::string_view text);

// A double-quoted CMake string argument; newlines are kept (as "\\n").
std::string cmake_string(std::string_view text);

}  // namespace kelto::tools
