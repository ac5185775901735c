#include "host/app/invoke_key.hpp"

#include <array>
#include <cstdint>

#include "runtime/entropy.hpp"
#include "runtime/z85.hpp"

namespace kelto::host {

std::expected<std::string, std::error_code> make_invoke_key() {
    std::array<std::uint8_t, kInvokeKeyBytes> bytes{};
    // A failed fill returns before encoding, so the zeroed buffer never becomes a key.
    if (auto filled = runtime::fill_random(bytes); !filled) {
        return std::unexpected(filled.error());
    }
    // 16 is a multiple of 4, so encoding cannot fail.
    return *runtime::z85_encode(bytes);
}

}  // namespace kelto::host
