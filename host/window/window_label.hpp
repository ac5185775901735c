#pragma once
#include <string_view>

namespace kelto::host {

inline constexpr std::string_view kInvalidWindowLabelMessage =
    "Window labels must only include alphanumeric characters, `-`, `/`, `:` and `_`.";

// Letters and digits of any script, "-", "/", ":" and "_", as for event names; nothing else (an
// empty label is allowed).
bool is_valid_window_label(std::string_view label);

}  // namespace kelto::host
