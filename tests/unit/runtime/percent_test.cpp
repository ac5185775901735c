/*
 * Checks percent-decoding of text to raw bytes with one table of inputs and expected results.
 */
#include "runtime/percent.hpp"

#include <gtest/gtest.h>

namespace kelto::runtime {
namespace {

using namespace std::string_literals;

TEST(PercentDecode, DecodesAndKeepsMalformedEscapes) {
    struct Case {
        std::string text;
        std::string decoded;
    };
    // In "%%41" the first percent is not followed by two hex digits, so it stays and "%41" becomes
    // "A". The s suffix keeps the NUL in "\0x".
    const Case cases[] = {
        {"", ""},
        {"plain/path", "plain/path"},
        {"a%20b", "a b"},
        {"%2f%2F", "//"},
        {"%e2%82%AC", "\xE2\x82\xAC"},
        {"%00x", "\0x"s},
        {"%ff%FE", "\xFF\xFE"},  // not UTF-8, kept as bytes
        {"a+b", "a+b"},
        {"%", "%"},
        {"%4", "%4"},
        {"100%", "100%"},
        {"%zz%4g%g4", "%zz%4g%g4"},
        {"%%41", "%A"},
        {"%2541", "%41"},  // decoded once only
    };
    for (const auto& [text, decoded] : cases) {
        EXPECT_EQ(percent_decode(text), decoded) << text;
    }
}

}  // namespace
}  // namespace kelto::runtime
