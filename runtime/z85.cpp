/*
 * Converts between bytes and Z85 text, four bytes to five characters, treating each group as one
 * big-endian 32-bit number written in base 85. Both directions share kAlphabet: the encoder
 * indexes it directly, and the decoder uses kDigitOf, its inverse, built at compile time. Empty
 * input succeeds with an empty result.
 */
#include "runtime/z85.hpp"

#include <array>

namespace kelto::runtime {
namespace {

constexpr std::string_view kAlphabet =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.-:+=^!/*?&<>()[]{}@%$#";

constexpr int kNotInAlphabet = -1;

constexpr std::array<int, 256> make_digit_table() {
    std::array<int, 256> table{};
    table.fill(kNotInAlphabet);
    for (std::size_t i = 0; i < kAlphabet.size(); ++i) {
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int>(i);
    }
    return table;
}

constexpr std::array<int, 256> kDigitOf = make_digit_table();

}  // namespace

std::optional<std::string> z85_encode(std::span<const std::uint8_t> bytes) {
    if (bytes.size() % 4 != 0) {
        return std::nullopt;
    }
    std::string text;
    text.reserve(bytes.size() / 4 * 5);
    for (std::size_t at = 0; at < bytes.size(); at += 4) {
        std::uint32_t value = (std::uint32_t{bytes[at]} << 24) |
                              (std::uint32_t{bytes[at + 1]} << 16) |
                              (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]};
        std::array<char, 5> group{};
        // Remainders come out lowest digit first, so the group is filled from its end: bytes 0, 0,
        // 0, 86 give the value 86, the digits 0 0 0 1 1 and the text "00011".
        for (std::size_t i = group.size(); i-- > 0;) {
            group[i] = kAlphabet[value % 85];
            value /= 85;
        }
        text.append(group.data(), group.size());
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> z85_decode(std::string_view text) {
    if (text.size() % 5 != 0) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 5 * 4);
    for (std::size_t at = 0; at < text.size(); at += 5) {
        // 64 bits wide because five digits can exceed 32 bits; a wrapped value would slip past the
        // range check below.
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < 5; ++i) {
            // The cast keeps a byte above 127 from becoming a negative index where char is signed.
            const int digit = kDigitOf[static_cast<unsigned char>(text[at + i])];
            if (digit == kNotInAlphabet) {
                return std::nullopt;
            }
            value = value * 85 + static_cast<std::uint64_t>(digit);
        }
        // Five digits reach 85^5 - 1, above what four bytes hold.
        if (value > 0xFFFF'FFFFu) {
            return std::nullopt;
        }
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes.push_back(static_cast<std::uint8_t>(value >> shift));
        }
    }
    return bytes;
}

}  // namespace kelto::runtime
