#include "host/bridge/invoke_key_check.hpp"

namespace kelto::host::bridge {

bool invoke_key_matches(std::string_view expected, std::string_view presented) {
    // Every presented byte is compared (against the key repeated when the lengths differ), so
    // neither a prefix match nor the key's length shows in the time taken.
    unsigned difference = expected.size() == presented.size() ? 0U : 1U;
    if (expected.empty()) {
        return presented.empty();
    }
    for (std::size_t i = 0; i < presented.size(); ++i) {
        const auto want = static_cast<unsigned char>(expected[i % expected.size()]);
        const auto got = static_cast<unsigned char>(presented[i]);
        difference |= static_cast<unsigned>(want ^ got);
    }
    // Keep the compiler from turning the loop into an early exit.
    volatile unsigned result = difference;
    return result == 0;
}

}  // namespace kelto::host::bridge
