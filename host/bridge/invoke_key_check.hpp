#pragma once
// The invoke key comparison: its time depends on the presented key's length only, never on how
// much of it matches.
#include <string_view>

namespace kelto::host::bridge {

bool invoke_key_matches(std::string_view expected, std::string_view presented);

}  // namespace kelto::host::bridge
