#pragma once
// Brotli compression for the generators: what the program's embedded streams are made with.
#include <cstdint>
#include <optional>
#include <vector>

namespace kelto::tools {

// One complete stream at the highest quality; nothing when the encoder fails.
std::optional<std::vector<std::uint8_t>> brotli_compress(const std::vector<std::uint8_t>& data);

}  // namespace kelto::tools
