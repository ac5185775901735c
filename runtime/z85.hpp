#pragma once
// Z85 (ZeroMQ base-85, RFC 32) with the standard alphabet.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelto::runtime {

// Encodes bytes whose count is a multiple of 4; any other count gives nothing.
std::optional<std::string> z85_encode(std::span<const std::uint8_t> bytes);

// Decodes text whose length is a multiple of 5 and that uses only the alphabet; anything else
// (including a group above 2^32 - 1) gives nothing.
std::optional<std::vector<std::uint8_t>> z85_decode(std::string_view text);

}  // namespace kelto::runtime
