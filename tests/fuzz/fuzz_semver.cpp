#include <compare>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "runtime/semver.hpp"
#include "tests/fuzz/fuzz_check.hpp"

// Parsed versions print back as their text; errors carry a message; precedence is reflexive and
// antisymmetric on the two halves of the input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto whole = kelto::runtime::parse_semver(text);
    if (whole) {
        KELTO_FUZZ_CHECK(whole->to_string() == text);
        KELTO_FUZZ_CHECK(kelto::runtime::compare_precedence(*whole, *whole) == 0);
    } else {
        KELTO_FUZZ_CHECK(!whole.error().empty());
    }

    const auto split = text.find('|');
    if (split != std::string_view::npos) {
        const auto a = kelto::runtime::parse_semver(text.substr(0, split));
        const auto b = kelto::runtime::parse_semver(text.substr(split + 1));
        if (a && b) {
            const auto ab = kelto::runtime::compare_precedence(*a, *b);
            const auto ba = kelto::runtime::compare_precedence(*b, *a);
            KELTO_FUZZ_CHECK((ab < 0 && ba > 0) || (ab > 0 && ba < 0) || (ab == 0 && ba == 0));
        }
    }
    return 0;
}
