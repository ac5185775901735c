#include <cstddef>
#include <cstdint>
#include <span>

#include "runtime/brotli.hpp"

// Damaged, truncated and over-long streams must give nothing, never a crash or a leak.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static_cast<void>(kelto::runtime::brotli_decompress(std::span(data, size)));
    return 0;
}
