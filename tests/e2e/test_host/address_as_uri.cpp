#include "tests/e2e/test_host/address_as_uri.hpp"

#include <cstddef>

namespace kelto::test {
namespace {

bool is_hex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Unreserved, sub-delims, and the general delimiters a path, query or fragment may hold.
bool allowed_after_authority(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
        return true;
    }
    return std::string_view("-._~!$&'()*+,;=:@/?").find(c) != std::string_view::npos;
}

void append_encoded(std::string& out, char c) {
    constexpr std::string_view kHex = "0123456789ABCDEF";
    const auto byte = static_cast<unsigned char>(c);
    out += '%';
    out += kHex[byte >> 4];
    out += kHex[byte & 0x0F];
}

}  // namespace

std::string address_as_uri(std::string_view address) {
    // The scheme and authority stay as given: "[" and "]" belong there in an IPv6 host.
    std::size_t rest = 0;
    if (const auto separator = address.find("://"); separator != std::string_view::npos) {
        rest = address.find_first_of("/?#", separator + 3);
        if (rest == std::string_view::npos) {
            rest = address.size();
        }
    }
    std::string out(address.substr(0, rest));
    bool in_fragment = false;
    for (std::size_t i = rest; i < address.size(); ++i) {
        const char c = address[i];
        if (c == '#' && !in_fragment) {
            in_fragment = true;
            out += c;
        } else if (c == '%' && i + 2 < address.size() && is_hex(address[i + 1]) &&
                   is_hex(address[i + 2])) {
            out += c;
        } else if (allowed_after_authority(c)) {
            out += c;
        } else {
            append_encoded(out, c);
        }
    }
    return out;
}

}  // namespace kelto::test
