#pragma once
// Brotli (RFC 7932) decoding of one complete stream.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kelto::runtime {

// Decodes straight into the result, never past `max_size` bytes. A damaged, truncated or
// over-long stream (trailing bytes after the end of the stream), or one that would decode to more
// than `max_size` bytes, gives nothing.
std::optional<std::vector<std::uint8_t>> brotli_decompress(std::span<const std::uint8_t> stream,
                                                           std::size_t max_size);

}  // namespace kelto::runtime
