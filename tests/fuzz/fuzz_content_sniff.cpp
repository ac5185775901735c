#include <cstddef>
#include <cstdint>
#include <span>

#include "runtime/content_sniff.hpp"
#include "tests/fuzz/fuzz_check.hpp"

// Any bytes are safe to sniff (signatures at offsets read nothing past the end); a match names
// a content type.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto type = kelto::runtime::sniff_content_type(std::span(data, size));
    if (type) {
        KELTO_FUZZ_CHECK(type->find('/') != std::string_view::npos);
    }
    return 0;
}
