#pragma once
// Percent-decoding of URL text into raw bytes.
#include <string>
#include <string_view>

namespace kelto::runtime {

// "%XY" with two hex digits becomes that byte; a "%" not followed by two hex digits stays as it
// is. "+" is not special. The result may hold any bytes, including invalid UTF-8.
std::string percent_decode(std::string_view text);

}  // namespace kelto::runtime
