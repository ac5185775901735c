#pragma once
// The operating system's entropy source (getentropy).
#include <cstdint>
#include <expected>
#include <span>
#include <system_error>

namespace kelto::runtime {

// Fills the whole buffer, in chunks of at most 256 bytes as getentropy requires.
std::expected<void, std::error_code> fill_random(std::span<std::uint8_t> out);

// A random 32-bit value (resource ids).
std::expected<std::uint32_t, std::error_code> random_u32();

}  // namespace kelto::runtime
