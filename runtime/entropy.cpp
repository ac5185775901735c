/*
 * Fills buffers from the system's random source and builds 32-bit values on top of that, passing
 * any system error to the caller.
 */
#include "runtime/entropy.hpp"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace kelto::runtime {
namespace {

// getentropy refuses requests above this size.
constexpr std::size_t kMaxChunk = 256;

}  // namespace

std::expected<void, std::error_code> fill_random(std::span<std::uint8_t> out) {
    while (!out.empty()) {
        // A 600-byte buffer is filled as 256, 256 and 88 bytes; an empty one succeeds without a
        // call.
        const std::size_t chunk = std::min(out.size(), kMaxChunk);
        if (getentropy(out.data(), chunk) != 0) {
            // Chunks filled before the failure stay written.
            return std::unexpected(std::error_code(errno, std::system_category()));
        }
        out = out.subspan(chunk);
    }
    return {};
}

std::expected<std::uint32_t, std::error_code> random_u32() {
    std::array<std::uint8_t, sizeof(std::uint32_t)> bytes{};
    if (auto filled = fill_random(bytes); !filled) {
        return std::unexpected(filled.error());
    }
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data(), sizeof value);
    return value;
}

}  // namespace kelto::runtime
