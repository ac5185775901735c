#pragma once
// gzip at the best compression, with no name and a zero time in the header, so that the same
// text always gives the same bytes.
#include <cstdint>
#include <string_view>
#include <vector>

namespace kelto::tools {

std::vector<std::uint8_t> gzip(std::string_view text);

}  // namespace kelto::tools
