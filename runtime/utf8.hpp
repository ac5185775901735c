#pragma once
// Lossy UTF-8: every maximal invalid subsequence becomes U+FFFD (as WHATWG/Unicode recommend).
#include <string>
#include <string_view>

namespace kelto::runtime {

std::string utf8_lossy(std::string_view bytes);

bool is_valid_utf8(std::string_view bytes);

}  // namespace kelto::runtime
