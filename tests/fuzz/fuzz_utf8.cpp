#include <cstddef>
#include <cstdint>
#include <string_view>

#include "runtime/utf8.hpp"
#include "tests/fuzz/fuzz_check.hpp"

// The lossy result is always valid, valid input passes unchanged, and a second pass changes
// nothing.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string lossy = kelto::runtime::utf8_lossy(bytes);
    KELTO_FUZZ_CHECK(kelto::runtime::is_valid_utf8(lossy));
    KELTO_FUZZ_CHECK(kelto::runtime::is_valid_utf8(bytes) == (lossy == bytes));
    KELTO_FUZZ_CHECK(kelto::runtime::utf8_lossy(lossy) == lossy);
    // Each input byte yields at most one replacement (three bytes).
    KELTO_FUZZ_CHECK(lossy.size() <= 3 * bytes.size());
    return 0;
}
