/*
 * Streams bytes out as C++ source text, either as a braced list of hex values or as a quoted
 * literal.
 */
#include "tools/source_writer.hpp"

#include <cstddef>

namespace kelto::tools {

void write_byte_array(std::ostream& out, std::span<const std::uint8_t> bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    out << "{";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Every element ends in a comma, which C++ allows before the closing brace.
        out << (i % 16 == 0 ? "\n    " : " ") << "0x" << kHex[bytes[i] >> 4] << kHex[bytes[i] & 0xf]
            << ",";
    }
    out << "\n}";
}

void write_string_literal(std::ostream& out, std::string_view text) {
    out << '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // The question mark is escaped too, so no trigraph can form.
        if (byte >= 0x20 && byte < 0x7f && c != '"' && c != '\\' && c != '?') {
            out << c;
        } else {
            // Three bits per digit, highest first: a newline, 10, becomes \012.
            out << '\\' << static_cast<char>('0' + ((byte >> 6) & 7))
                << static_cast<char>('0' + ((byte >> 3) & 7))
                << static_cast<char>('0' + (byte & 7));
        }
    }
    out << '"';
}

}  // namespace kelto::tools
