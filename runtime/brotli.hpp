#pragma once
// Brotli (RFC 7932) decoding of one complete stream.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kelto::runtime {

// Decodes with 4096-byte input and output working buffers. A damaged, truncated or over-long
// stream (trailing bytes after the end of the stream) gives nothing.
std::optional<std::vector<std::uint8_t>> brotli_decompress(std::span<const std::uint8_t> stream);

}  // namespace kelto::runtime
