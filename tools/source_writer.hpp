#pragma once
// Helpers for generators that write C++ source: byte arrays and string literals.
#include <cstdint>
#include <ostream>
#include <span>
#include <string_view>

namespace kelto::tools {

// The bytes as the initialiser of a `std::uint8_t` array, sixteen to a line.
void write_byte_array(std::ostream& out, std::span<const std::uint8_t> bytes);

// A string literal holding exactly these bytes; anything but plain printable ASCII is written
// as a three-digit octal escape, which cannot run into the next character.
void write_string_literal(std::ostream& out, std::string_view text);

}  // namespace kelto::tools
