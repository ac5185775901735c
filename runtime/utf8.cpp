#include "runtime/utf8.hpp"

#include <cstdint>

namespace kelto::runtime {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

struct Sequence {
    std::size_t length;  // bytes taken: the whole character, or the maximal invalid subpart
    bool valid;
};

// The well-formed byte sequences of Unicode's table 3-7: the lead byte fixes the length and the
// allowed range of the second byte, which is what excludes overlongs, surrogates and values
// above U+10FFFF.
Sequence next_sequence(std::string_view bytes, std::size_t at) {
    const auto lead = static_cast<std::uint8_t>(bytes[at]);
    if (lead < 0x80) {
        return {1, true};
    }
    std::size_t continuations = 0;
    std::uint8_t lower = 0x80;
    std::uint8_t upper = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        continuations = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        continuations = 2;
        if (lead == 0xE0) {
            lower = 0xA0;
        } else if (lead == 0xED) {
            upper = 0x9F;
        }
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        continuations = 3;
        if (lead == 0xF0) {
            lower = 0x90;
        } else if (lead == 0xF4) {
            upper = 0x8F;
        }
    } else {
        return {1, false};
    }

    std::size_t length = 1;
    for (std::size_t i = 0; i < continuations; ++i) {
        if (at + length >= bytes.size()) {
            return {length, false};
        }
        const auto byte = static_cast<std::uint8_t>(bytes[at + length]);
        if (byte < lower || byte > upper) {
            return {length, false};
        }
        ++length;
        lower = 0x80;
        upper = 0xBF;
    }
    return {length, true};
}

}  // namespace

std::string utf8_lossy(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        const Sequence sequence = next_sequence(bytes, at);
        if (sequence.valid) {
            text.append(bytes.substr(at, sequence.length));
        } else {
            text.append(kReplacement);
        }
        at += sequence.length;
    }
    return text;
}

bool is_valid_utf8(std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        const Sequence sequence = next_sequence(bytes, at);
        if (!sequence.valid) {
            return false;
        }
        at += sequence.length;
    }
    return true;
}

}  // namespace kelto::runtime
