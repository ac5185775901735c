#pragma once
// A quick pass over a JSON text that vouches only for what it is sure of: `valid` is given only
// to a text that the JSON library's parser (its default options, nesting up to `max_depth`)
// accepts too; everything else is `unsure` and goes to that parser, whose verdict and words
// stand. Byte arrays, which travel as long runs of integers and commas, and plain string
// contents are looked at 64 and 16 bytes at a time, where the parser takes a byte per step.
#include <cstddef>
#include <string_view>

namespace kelto::host::bridge {

enum class QuickJsonVerdict { valid, unsure };

QuickJsonVerdict quick_json_check(std::string_view text, std::size_t max_depth);

}  // namespace kelto::host::bridge
