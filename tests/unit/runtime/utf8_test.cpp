/*
 * Checks UTF-8 validation and the lossy conversion that replaces invalid bytes. Valid text must
 * come through unchanged, and invalid text must get the exact number of replacement characters.
 */
#include "runtime/utf8.hpp"

#include <gtest/gtest.h>

#include <string>

namespace kelto::runtime {
namespace {

using namespace std::string_literals;

// U+FFFD in UTF-8.
constexpr const char* kFffd = "\xEF\xBF\xBD";

std::string replacements(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += kFffd;
    }
    return text;
}

TEST(Utf8, ValidTextPassesUnchanged) {
    // The short strings sit at the edges of the encoding lengths and around the surrogate gap:
    // U+007F and U+0080, U+07FF and U+0800, U+D7FF and U+E000, U+FFFF and U+10000, then U+10FFFF.
    for (const std::string& text :
         {""s, "plain ascii"s, "\0nul"s, "\x7F"s, "\xC2\x80"s, "\xDF\xBF"s, "\xE0\xA0\x80"s,
          "\xED\x9F\xBF"s, "\xEE\x80\x80"s, "\xEF\xBF\xBF"s, "\xF0\x90\x80\x80"s,
          "\xF4\x8F\xBF\xBF"s, "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"s}) {
        EXPECT_TRUE(is_valid_utf8(text)) << text;
        EXPECT_EQ(utf8_lossy(text), text);
    }
}

TEST(Utf8, EachMaximalInvalidSubpartBecomesOneReplacement) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string lossy;
    };
    // Bytes that could still begin a valid character are replaced together: the cut-off E2 82
    // gives one. In E0 80 AF the 80 may not follow E0, so each byte is replaced alone, giving
    // three. The last row is written wholly in escapes because a hex escape swallows following hex
    // digits such as b, c and d.
    const Case cases[] = {
        {"lone continuation", "a\x80z", "a" + replacements(1) + "z"},
        {"continuations", "\x80\xBF\x80", replacements(3)},
        {"C0 and C1 leads are never valid", "\xC0\xAF\xC1\xBF", replacements(4)},
        {"F5 to FF are never valid", "\xF5\xF8\xFE\xFF", replacements(4)},
        {"overlong 3-byte slash", "\xE0\x80\xAF", replacements(3)},
        {"overlong 4-byte", "\xF0\x80\x80\xAF", replacements(4)},
        {"surrogate", "\xED\xA0\x80", replacements(3)},
        {"surrogate pair", "\xED\xA0\xBD\xED\xB8\x80", replacements(6)},
        {"above U+10FFFF", "\xF4\x90\x80\x80", replacements(4)},
        {"truncated 2-byte at end", "a\xC3", "a" + replacements(1)},
        {"truncated 3-byte at end", "\xE2\x82", replacements(1)},
        {"truncated 4-byte at end", "\xF0\x9F\x98", replacements(1)},
        {"truncated sequence before ascii", "\xE2\x82z", replacements(1) + "z"},
        {"truncated sequence before a lead", "\xF0\x9F\xC3\xA9", replacements(1) + "\xC3\xA9"},
        {"leads in a row", "\xE2\xE2\xE2", replacements(3)},
        // The Unicode standard's example (table 3-8): 61 F1 80 80 E1 80 C2 62 80 63 80 BF 64.
        {"standard example", "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
         "a" + replacements(3) + "b" + replacements(1) + "c" + replacements(2) + "d"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(is_valid_utf8(c.bytes)) << c.name;
        EXPECT_EQ(utf8_lossy(c.bytes), c.lossy) << c.name;
    }
}

}  // namespace
}  // namespace kelto::runtime
