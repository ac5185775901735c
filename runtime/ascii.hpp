#pragma once
// ASCII-only case folding for protocol names (schemes, hosts, header names), independent of the
// C locale.
#include <algorithm>
#include <string>
#include <string_view>

namespace kelto::runtime {

inline char to_lower_ascii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string to_lower_ascii(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) {
        c = to_lower_ascii(c);
    }
    return lowered;
}

inline bool equals_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::ranges::equal(a, b, [](char x, char y) {
               return to_lower_ascii(x) == to_lower_ascii(y);
           });
}

}  // namespace kelto::runtime
