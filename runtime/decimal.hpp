#pragma once
// Decimal numbers as the bridge writes them in headers and channel arguments.
#include <cstdint>
#include <optional>
#include <string_view>

namespace kelto::runtime {

// Decimal unsigned 32-bit with an optional leading "+"; nothing for a lone sign, any other
// character or overflow.
std::optional<std::uint32_t> parse_decimal_u32(std::string_view text);

}  // namespace kelto::runtime
