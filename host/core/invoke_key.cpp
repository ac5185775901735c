#include "host/core/invoke_key.hpp"

#include <array>
#include <cstdint>

#include "runtime/entropy.hpp"
#include "runtime/fatal.hpp"
#include "runtime/z85.hpp"

namespace kelto::host {

std::expected<std::string, std::error_code> make_invoke_key() {
    std::array<std::uint8_t, kInvokeKeyBytes> bytes{};
    if (auto filled = runtime::fill_random(bytes); !filled) {
        return std::unexpected(filled.error());
    }
    // 16 is a multiple of 4, so encoding cannot fail.
    return *runtime::z85_encode(bytes);
}

std::string make_invoke_key_or_exit() {
    auto key = make_invoke_key();
    if (!key) {
        runtime::fatal("failed to generate the invoke key: " + key.error().message());
    }
    return *std::move(key);
}

}  // namespace kelto::host
