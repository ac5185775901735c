/*
 * Feeds arbitrary libFuzzer input to the percent decoder and bounds the size of the result.
 */
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "runtime/percent.hpp"
#include "tests/fuzz/fuzz_check.hpp"

// Decoding never grows the text, and text without "%" is unchanged.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string decoded = kelto::runtime::percent_decode(text);
    KELTO_FUZZ_CHECK(decoded.size() <= text.size());
    // Each three-character escape loses two characters, and at most size / 3 escapes fit: 7
    // characters hold two, leaving at least 7 - 4 = 3.
    KELTO_FUZZ_CHECK(decoded.size() >= text.size() - 2 * (text.size() / 3));
    if (text.find('%') == std::string_view::npos) {
        KELTO_FUZZ_CHECK(decoded == text);
    }
    return 0;
}
