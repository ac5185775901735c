#pragma once
// JSON's own white space (RFC 8259: space, tab, line feed, carriage return), which may stand
// around any value.
#include <string_view>

namespace kelto::host::bridge {

inline bool is_json_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// `text` without the white space at its ends.
inline std::string_view without_json_space(std::string_view text) {
    while (!text.empty() && is_json_space(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && is_json_space(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace kelto::host::bridge
