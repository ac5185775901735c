#include "host/window/window_label.hpp"

#include <algorithm>

namespace kelto::host {

bool is_valid_window_label(std::string_view label) {
    return std::ranges::all_of(label, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '/' || c == ':' || c == '_';
    });
}

}  // namespace kelto::host
