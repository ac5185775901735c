#pragma once
#include <string_view>

namespace kelto::host {

// Letters and digits of any script (Unicode Alphabetic, or a number of any kind: decimal,
// letter-like, other) and "-", "/", ":", "_": the characters window labels and event names may
// use, "alphanumeric" as a page would expect it outside ASCII. Invalid UTF-8 fails.
bool uses_only_name_characters(std::string_view text);

}  // namespace kelto::host
