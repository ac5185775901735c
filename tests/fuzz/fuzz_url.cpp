#include <cstddef>
#include <cstdint>
#include <string_view>

#include "runtime/url.hpp"
#include "tests/fuzz/fuzz_check.hpp"

// A parsed URL keeps its text, and its parts are pieces of that text (up to letter case).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto url = kelto::runtime::Url::parse(text);
    if (!url) {
        KELTO_FUZZ_CHECK(!url.error().empty());
        return 0;
    }
    KELTO_FUZZ_CHECK(url->str() == text);
    KELTO_FUZZ_CHECK(!url->scheme().empty());
    KELTO_FUZZ_CHECK(url->scheme().size() + url->host().size() + url->path().size() <= size);
    KELTO_FUZZ_CHECK(text.find(url->path()) != std::string_view::npos);
    static_cast<void>(kelto::runtime::default_port(url->scheme()));
    return 0;
}
