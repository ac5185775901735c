#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <boost/json/parse.hpp>

#include "host/bridge/json_quick_check.hpp"
#include "tests/fuzz/fuzz_check.hpp"

// Input: any text. The quick check vouches only for a text the JSON library's parser accepts with
// the options the bridge uses: the text itself, and the text as the last element of an array of
// integers long enough to be read in blocks.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using kelto::host::bridge::quick_json_check;
    using kelto::host::bridge::QuickJsonVerdict;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto accepted = [](std::string_view candidate) {
        boost::json::error_code code;
        (void)boost::json::parse(candidate, code);
        return !code;
    };
    if (quick_json_check(text, 32) == QuickJsonVerdict::valid) {
        KELTO_FUZZ_CHECK(accepted(text));
    }
    // The same text after a run of integers, where the blocks end inside it.
    std::string inside = "[";
    for (int i = 0; i < 40; ++i) {
        inside += "1,";
    }
    inside.append(text);
    inside += "]";
    // In a block of exactly its size, as the fuzzer's own input is: a read past the end does not
    // land in the string's spare room, where the sanitizer would not see it.
    const std::vector<char> block(inside.begin(), inside.end());
    const std::string_view wrapped(block.data(), block.size());
    if (quick_json_check(wrapped, 32) == QuickJsonVerdict::valid) {
        KELTO_FUZZ_CHECK(accepted(wrapped));
    }
    return 0;
}
