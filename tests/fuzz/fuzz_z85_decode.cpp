/*
 * Checks by round trip that the Z85 decoder accepts only text its encoder would produce.
 */
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "runtime/z85.hpp"
#include "tests/fuzz/fuzz_check.hpp"

// Whatever decodes must encode back to the same text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto bytes = kelto::runtime::z85_decode(text);
    if (bytes) {
        // Five characters carry four bytes, so 10 characters must give 8.
        KELTO_FUZZ_CHECK(bytes->size() == size / 5 * 4);
        KELTO_FUZZ_CHECK(kelto::runtime::z85_encode(*bytes) == text);
    }
    return 0;
}
