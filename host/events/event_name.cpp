/*
 * Decides whether a text may serve as an event name by decoding it as UTF-8 with ICU and testing
 * one code point at a time; the first bad one ends the check.
 */
#include "host/events/event_name.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>

namespace kelto::host::events {
namespace {

// Alphabetic, or a number of any kind (decimal, letter-like, other): what a page may expect
// "alphanumeric" to mean outside ASCII.
bool is_alphanumeric(UChar32 c) {
    if (u_hasBinaryProperty(c, UCHAR_ALPHABETIC)) {
        return true;
    }
    switch (u_charType(c)) {
        case U_DECIMAL_DIGIT_NUMBER:
        case U_LETTER_NUMBER:
        case U_OTHER_NUMBER:
            return true;
        default:
            return false;
    }
}

}  // namespace

bool is_valid_event_name(std::string_view name) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(name.data());
    const auto length = static_cast<std::int32_t>(name.size());
    // ICU offsets are 32-bit. A length of 4294967301 would narrow to 5 and just five bytes would
    // be checked, so a size that changes in the cast is refused.
    if (static_cast<std::size_t>(length) != name.size()) {
        return false;
    }
    std::int32_t offset = 0;
    while (offset < length) {
        UChar32 c = 0;
        // Moves offset past the sequence it reads and gives a negative c when the bytes are
        // malformed.
        U8_NEXT(bytes, offset, length, c);
        if (c < 0) {
            return false;
        }
        if (c == '-' || c == '/' || c == ':' || c == '_') {
            continue;
        }
        if (!is_alphanumeric(c)) {
            return false;
        }
    }
    return true;
}

std::string invalid_emitted_event_name(std::string_view name) {
    return "only alphanumeric, '-', '/', ':', '_' permitted for event names: " + std::string(name);
}

}  // namespace kelto::host::events
