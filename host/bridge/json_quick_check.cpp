#include "host/bridge/json_quick_check.hpp"

#include "host/bridge/json_space.hpp"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kelto::host::bridge {
namespace {

using Byte = unsigned char;

// Beyond this the parser's exponent arithmetic could come near its limits; such texts are left
// to the parser, which is far past any body the bridge takes anyway.
constexpr std::size_t kLongestText = std::size_t{1} << 30;
// An exponent of this many digits or fewer stays far from the parser's exponent overflow.
constexpr int kLongestExponent = 9;
// The nesting is kept as one bit per level.
constexpr std::size_t kDeepestNesting = 64;

bool is_digit(Byte c) {
    return static_cast<unsigned>(c - '0') < 10u;
}

int hex_value(Byte c) {
    if (is_digit(c)) {
        return c - '0';
    }
    const Byte lower = c | 0x20;
    if (lower >= 'a' && lower <= 'f') {
        return lower - 'a' + 10;
    }
    return -1;
}

const Byte* skip_spaces(const Byte* p, const Byte* end) {
    while (p < end && is_json_space(static_cast<char>(*p))) {
        ++p;
    }
    return p;
}

// Four hex digits at `p`, or -1.
long read_hex4(const Byte* p, const Byte* end) {
    if (end - p < 4) {
        return -1;
    }
    long value = 0;
    for (int i = 0; i < 4; ++i) {
        const int digit = hex_value(p[i]);
        if (digit < 0) {
            return -1;
        }
        value = value * 16 + digit;
    }
    return value;
}

// `p` at a backslash inside a string: past the escape, or null. A surrogate escape must be a
// leading one followed at once by an escaped trailing one.
const Byte* skip_escape(const Byte* p, const Byte* end) {
    if (end - p < 2) {
        return nullptr;
    }
    switch (p[1]) {
        case '"':
        case '\\':
        case '/':
        case 'b':
        case 'f':
        case 'n':
        case 'r':
        case 't':
            return p + 2;
        case 'u':
            break;
        default:
            return nullptr;
    }
    const long first = read_hex4(p + 2, end);
    if (first < 0 || (first >= 0xDC00 && first <= 0xDFFF)) {
        return nullptr;
    }
    if (first < 0xD800 || first > 0xDBFF) {
        return p + 6;
    }
    if (end - p < 12 || p[6] != '\\' || p[7] != 'u') {
        return nullptr;
    }
    const long second = read_hex4(p + 8, end);
    if (second < 0xDC00 || second > 0xDFFF) {
        return nullptr;
    }
    return p + 12;
}

bool is_continuation(Byte c, Byte low = 0x80, Byte high = 0xBF) {
    return c >= low && c <= high;
}

// `p` at a byte above 0x7F inside a string: past its well-formed UTF-8 sequence (the Unicode
// standard's table of them: no overlong forms, no surrogates, nothing above U+10FFFF), or null.
const Byte* skip_utf8(const Byte* p, const Byte* end) {
    const Byte lead = p[0];
    const std::ptrdiff_t left = end - p;
    if (lead < 0xC2) {
        return nullptr;
    }
    if (lead < 0xE0) {
        return left >= 2 && is_continuation(p[1]) ? p + 2 : nullptr;
    }
    if (lead < 0xF0) {
        const Byte low = lead == 0xE0 ? 0xA0 : 0x80;
        const Byte high = lead == 0xED ? 0x9F : 0xBF;
        return left >= 3 && is_continuation(p[1], low, high) && is_continuation(p[2]) ? p + 3
                                                                                      : nullptr;
    }
    if (lead < 0xF5) {
        const Byte low = lead == 0xF0 ? 0x90 : 0x80;
        const Byte high = lead == 0xF4 ? 0x8F : 0xBF;
        return left >= 4 && is_continuation(p[1], low, high) && is_continuation(p[2]) &&
                       is_continuation(p[3])
                   ? p + 4
                   : nullptr;
    }
    return nullptr;
}

// A quote, a backslash, a control character or a byte above 0x7F: what ends a plain run of a
// string's contents.
bool ends_plain_run(Byte c) {
    return c == '"' || c == '\\' || c < 0x20 || c > 0x7F;
}

// `p` just past an opening quote: past the closing quote, or null.
const Byte* skip_string(const Byte* p, const Byte* end) {
    while (true) {
#if defined(__SSE2__)
        const __m128i quote = _mm_set1_epi8('"');
        const __m128i backslash = _mm_set1_epi8('\\');
        // A signed comparison: below 0x20, or above 0x7F (negative as signed bytes).
        const __m128i control = _mm_set1_epi8(0x20);
        while (end - p >= 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i special = _mm_or_si128(
                _mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)),
                _mm_cmplt_epi8(bytes, control));
            const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(special));
            if (mask != 0) {
                p += std::countr_zero(mask);
                break;
            }
            p += 16;
        }
#endif
        while (p < end && !ends_plain_run(*p)) {
            ++p;
        }
        if (p == end) {
            return nullptr;
        }
        const Byte c = *p;
        if (c == '"') {
            return p + 1;
        }
        if (c == '\\') {
            p = skip_escape(p, end);
        } else if (c < 0x20) {
            return nullptr;
        } else {
            p = skip_utf8(p, end);
        }
        if (p == nullptr) {
            return nullptr;
        }
    }
}

// `p` at a minus or a digit: past the number, or null. The digits after it are the next
// token's, so a leading zero followed by a digit is refused later, where the parser refuses it.
const Byte* skip_number(const Byte* p, const Byte* end) {
    if (*p == '-') {
        ++p;
    }
    if (p == end || !is_digit(*p)) {
        return nullptr;
    }
    if (*p == '0') {
        ++p;
    } else {
        while (p < end && is_digit(*p)) {
            ++p;
        }
    }
    if (p < end && *p == '.') {
        ++p;
        if (p == end || !is_digit(*p)) {
            return nullptr;
        }
        while (p < end && is_digit(*p)) {
            ++p;
        }
    }
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < end && (*p == '+' || *p == '-')) {
            ++p;
        }
        const Byte* digits = p;
        while (p < end && is_digit(*p)) {
            ++p;
        }
        if (p == digits || p - digits > kLongestExponent) {
            return nullptr;
        }
    }
    return p;
}

bool starts_integer_run(const Byte* p, const Byte* end) {
    if (end - p < 4) {
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        if (!is_digit(p[i]) && p[i] != ',') {
            return false;
        }
    }
    return true;
}

#if defined(__SSE2__)
// Bit i set where byte i of the 64 at `p` equals `c`.
std::uint64_t mask_of(const Byte* p, Byte c) {
    const __m128i wanted = _mm_set1_epi8(static_cast<char>(c));
    std::uint64_t mask = 0;
    for (int i = 0; i < 4; ++i) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        mask |= static_cast<std::uint64_t>(
                    static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted))))
                << (16 * i);
    }
    return mask;
}

// Bit i set where byte i of the 64 at `p` is a digit.
std::uint64_t digit_mask(const Byte* p) {
    // Digits are the bytes that stay at most 9 above '0' without wrapping: an unsigned
    // minimum test.
    const __m128i zero = _mm_set1_epi8('0');
    const __m128i nine = _mm_set1_epi8(9);
    std::uint64_t mask = 0;
    for (int i = 0; i < 4; ++i) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        const __m128i offset = _mm_sub_epi8(bytes, zero);
        const __m128i digit = _mm_cmpeq_epi8(_mm_min_epu8(offset, nine), offset);
        mask |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(digit)))
                << (16 * i);
    }
    return mask;
}
#endif

// `p` at a digit where an array expects a value: past the longest run of whole integers each
// followed by a comma ("0,", "17,", ...) that starts there, 64 bytes at a time; `p` itself when
// there is none, and null when the run breaks JSON's rules (two commas, a leading zero).
const Byte* skip_integer_run(const Byte* p, const Byte* end) {
    const Byte* resume = p;
#if defined(__SSE2__)
    bool last_was_comma = false;
    bool last_was_digit = false;
    bool zero_starts_last = false;
    for (const Byte* chunk = p; end - chunk >= 64; chunk += 64) {
        std::uint64_t digits = digit_mask(chunk);
        std::uint64_t commas = mask_of(chunk, ',');
        std::uint64_t zeros = mask_of(chunk, '0');
        const std::uint64_t run = digits | commas;
        // Only the bytes before the first that is neither count.
        const std::uint64_t outside = ~run;
        const std::uint64_t inside = outside == 0 ? ~std::uint64_t{0} : (outside & -outside) - 1;
        digits &= inside;
        commas &= inside;
        zeros &= inside;
        if ((commas & ((commas << 1) | (last_was_comma ? 1u : 0u))) != 0) {
            return nullptr;
        }
        const std::uint64_t starts = digits & ~((digits << 1) | (last_was_digit ? 1u : 0u));
        const std::uint64_t zero_starts = zeros & starts;
        if ((zero_starts & (digits >> 1)) != 0 || (zero_starts_last && (digits & 1u) != 0)) {
            return nullptr;
        }
        if (commas != 0) {
            resume = chunk + (63 - std::countl_zero(commas)) + 1;
        }
        if (inside != ~std::uint64_t{0}) {
            break;
        }
        last_was_comma = (commas >> 63) != 0;
        last_was_digit = (digits >> 63) != 0;
        zero_starts_last = (zero_starts >> 63) != 0;
    }
#else
    (void)end;
#endif
    return resume;
}

bool skip_literal(const Byte*& p, const Byte* end, std::string_view word) {
    if (static_cast<std::size_t>(end - p) < word.size() ||
        std::memcmp(p, word.data(), word.size()) != 0) {
        return false;
    }
    p += word.size();
    return true;
}

}  // namespace

QuickJsonVerdict quick_json_check(std::string_view text, std::size_t max_depth) {
    if (text.size() > kLongestText || max_depth > kDeepestNesting) {
        return QuickJsonVerdict::unsure;
    }
    const Byte* p = reinterpret_cast<const Byte*>(text.data());
    const Byte* const end = p + text.size();
    // Bit d set when the container at depth d (from 0) is an object.
    std::uint64_t objects = 0;
    std::size_t depth = 0;
    const auto in_object = [&] { return ((objects >> (depth - 1)) & 1u) != 0; };
    enum class Expect { value, key, after_value };
    Expect expect = Expect::value;
    while (true) {
        p = skip_spaces(p, end);
        if (expect == Expect::after_value) {
            if (depth == 0) {
                return p == end ? QuickJsonVerdict::valid : QuickJsonVerdict::unsure;
            }
            if (p == end) {
                return QuickJsonVerdict::unsure;
            }
            const bool object = in_object();
            if (*p == ',') {
                ++p;
                expect = object ? Expect::key : Expect::value;
            } else if (*p == (object ? '}' : ']')) {
                ++p;
                --depth;
            } else {
                return QuickJsonVerdict::unsure;
            }
            continue;
        }
        if (p == end) {
            return QuickJsonVerdict::unsure;
        }
        if (expect == Expect::key) {
            if (*p != '"' || (p = skip_string(p + 1, end)) == nullptr) {
                return QuickJsonVerdict::unsure;
            }
            p = skip_spaces(p, end);
            if (p == end || *p != ':') {
                return QuickJsonVerdict::unsure;
            }
            ++p;
            expect = Expect::value;
            continue;
        }
        const Byte c = *p;
        expect = Expect::after_value;
        if (c == '{' || c == '[') {
            if (depth == max_depth) {
                return QuickJsonVerdict::unsure;
            }
            const std::uint64_t bit = std::uint64_t{1} << depth;
            objects = c == '{' ? (objects | bit) : (objects & ~bit);
            ++depth;
            p = skip_spaces(p + 1, end);
            if (p < end && *p == (c == '{' ? '}' : ']')) {
                ++p;
                --depth;
            } else {
                expect = c == '{' ? Expect::key : Expect::value;
            }
        } else if (c == '"') {
            p = skip_string(p + 1, end);
        } else if (c == '-' || is_digit(c)) {
            if (depth > 0 && !in_object() && starts_integer_run(p, end)) {
                const Byte* past = skip_integer_run(p, end);
                if (past != p) {
                    // Null (a broken run) or the start of the value after the run's last comma.
                    p = past;
                    expect = Expect::value;
                    if (p == nullptr) {
                        return QuickJsonVerdict::unsure;
                    }
                    continue;
                }
            }
            p = skip_number(p, end);
        } else if (!(skip_literal(p, end, "true") || skip_literal(p, end, "false") ||
                     skip_literal(p, end, "null"))) {
            return QuickJsonVerdict::unsure;
        }
        if (p == nullptr) {
            return QuickJsonVerdict::unsure;
        }
    }
}

}  // namespace kelto::host::bridge
