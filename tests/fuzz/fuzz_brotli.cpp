#include <cstddef>
#include <cstdint>
#include <span>

#include "runtime/brotli.hpp"
#include "tests/fuzz/fuzz_check.hpp"

// Damaged, truncated and over-long streams must give nothing, never a crash or a leak, and no
// stream may decode past the cap it is given (the first input byte picks a small one).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span input(data, size);
    static_cast<void>(kelto::runtime::brotli_decompress(input, 1 << 20));
    if (!input.empty()) {
        const std::size_t cap = input[0] * 16u;
        const auto capped = kelto::runtime::brotli_decompress(input.subspan(1), cap);
        KELTO_FUZZ_CHECK(!capped || capped->size() <= cap);
    }
    return 0;
}
