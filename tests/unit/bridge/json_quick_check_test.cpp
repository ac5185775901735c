#include "host/bridge/json_quick_check.hpp"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <random>
#include <string>
#include <vector>

namespace kelto::host::bridge {
namespace {

constexpr std::size_t kDepth = 32;

// What the JSON library's parser says, with the options the bridge uses.
bool parser_accepts(std::string_view text) {
    boost::json::error_code code;
    (void)boost::json::parse(text, code);
    return !code;
}

bool vouched(std::string_view text) {
    return quick_json_check(text, kDepth) == QuickJsonVerdict::valid;
}

std::string nested(std::size_t depth, std::string_view open, std::string_view close) {
    std::string text;
    for (std::size_t i = 0; i < depth; ++i) {
        text += open;
    }
    text += "1";
    for (std::size_t i = 0; i < depth; ++i) {
        text += close;
    }
    return text;
}

std::string integers(std::size_t count) {
    std::string text = "[";
    for (std::size_t i = 0; i < count; ++i) {
        text += std::to_string(i * 7 % 1000) + ",";
    }
    text.back() = ']';
    return text;
}

// A run of integers long enough to be read in blocks, with `tail` after it.
std::string run_then(std::string_view tail) {
    std::string text = integers(90);
    text.pop_back();
    return text + "," + std::string(tail);
}

// The quick check vouches only for what the parser accepts, and it does vouch for the forms a
// page mostly sends; whatever it is unsure of goes to the parser.
TEST(JsonQuickCheckTest, VouchesOnlyForWhatTheParserAccepts) {
    struct Case {
        std::string text;
        bool quick;
    };
    const std::vector<Case> cases{
        {"[0,1,2]", true},
        {R"( {"a" : [1, -2.5e+3, 0.0, -0, 1E9, true, false, null, "x", {}, []]} )", true},
        {R"("\u00e9\ud83d\ude00\n\"\\\/\b\f\r\t\u0000")", true},
        {"\"\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 \xf4\x8f\xbf\xbf \xee\x80\x80\"", true},
        {"7", true},
        {"\"\"", true},
        {nested(32, "[", "]"), true},
        {nested(32, "{\"k\":", "}"), true},
        {nested(16, "[{\"k\":", "}]"), true},
        {integers(500), true},
        {run_then("\"x\", -3, 1.5e2, [1,2], 0]"), true},
        {run_then("  4 ,5]"), true},
        {"[" + std::string(200, '1') + "]", true},
        // The parser's faults.
        {"", false},
        {" ", false},
        {"[1,", false},
        {"[1] x", false},
        {"[1]  ]", false},
        {"{'a':1}", false},
        {"[01]", false},
        {"[-01]", false},
        {"[1 2]", false},
        {"[1,,2]", false},
        {"[,1]", false},
        {"[1,]", false},
        {R"({"a":1,})", false},
        {R"({"a" 1})", false},
        {R"({1:1})", false},
        {"\"\x01\"", false},
        {"\"\t\"", false},
        {"\"\xc3\"", false},
        {"\"\xc0\x80\"", false},
        {"\"\xed\xa0\x80\"", false},
        {"\"\xf4\x90\x80\x80\"", false},
        {"\"\xf8\x88\x80\x80\x80\"", false},
        {R"("\udc00")", false},
        {R"("\ud800\u0041")", false},
        {R"("\x")", false},
        {R"("\u12G4")", false},
        {"\"abc", false},
        {"tru", false},
        {"nulls", false},
        {"-", false},
        {"1.", false},
        {".5", false},
        {"1e", false},
        {"+1", false},
        {"/*c*/1", false},
        {"[1e1234567890]", false},
        {std::string("[1,\0]", 5), false},
        {nested(33, "[", "]"), false},
        {nested(33, "{\"k\":", "}"), false},
        // Faults placed after the first blocks of a run, and at the edges of blocks.
        {run_then("01]"), false},
        {run_then(",2]"), false},
        {run_then("]"), false},
        {run_then("2"), false},
        {"[" + std::string(63, '1') + ",01]", false},
        {"[" + std::string(63, '1') + ",,1" + std::string(70, '1') + "]", false},
        {"[1," + std::string(61, '1') + "0" + std::string(70, '1') + "]", true},
        {"[1," + std::string(60, '1') + ",0" + std::string(70, '1') + "]", false},
        // Accepted by the parser, left to it: an exponent this long.
        {"1e0000000001", false},
    };
    for (const auto& [text, quick] : cases) {
        SCOPED_TRACE(testing::PrintToString(text.substr(0, 120)));
        EXPECT_EQ(vouched(text), quick);
        if (vouched(text)) {
            EXPECT_TRUE(parser_accepts(text));
        }
    }
}

// Every lead byte above 0x7F against every second byte and the edge values of the later ones:
// inside a string the quick check takes exactly the UTF-8 the parser takes.
TEST(JsonQuickCheckTest, TakesExactlyTheParsersUtf8) {
    const std::vector<unsigned char> edges{0x00, 0x22, 0x41, 0x5C, 0x7F, 0x80, 0x8F,
                                           0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xFF};
    std::size_t taken = 0;
    for (unsigned lead = 0x80; lead <= 0xFF; ++lead) {
        for (unsigned second = 0; second <= 0xFF; ++second) {
            for (const unsigned char third : edges) {
                for (const unsigned char fourth : edges) {
                    const std::string text{'"',
                                           static_cast<char>(lead),
                                           static_cast<char>(second),
                                           static_cast<char>(third),
                                           static_cast<char>(fourth),
                                           '"'};
                    const bool accepted = parser_accepts(text);
                    ASSERT_EQ(vouched(text), accepted) << std::hex << lead << " " << second << " "
                                                       << int(third) << " " << int(fourth);
                    taken += accepted ? 1 : 0;
                }
            }
        }
    }
    EXPECT_GT(taken, 0u);
}

// Arrays of integers, as byte arrays travel, with one change each (a comma, a zero, a character
// taken out or put in) at places that fall on every side of the 64-byte blocks: never vouched for
// when the parser refuses, and, where only digits and commas stand between the brackets, vouched
// for exactly when it accepts.
TEST(JsonQuickCheckTest, IntegerRunsAgreeWithTheParserWhateverIsChanged) {
    std::mt19937 random(20270103);
    const std::string inserts = ",0 -.e]x\"1";
    std::size_t vouched_count = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string text = "[";
        const int count = 1 + static_cast<int>(random() % 120);
        for (int i = 0; i < count; ++i) {
            text += std::to_string(random() % 3 == 0 ? 0 : random() % 100000) + ",";
        }
        text.back() = ']';
        const std::size_t at = 1 + random() % (text.size() - 1);
        switch (random() % 4) {
            case 0:
                break;
            case 1:
                text.insert(at, 1, inserts[random() % inserts.size()]);
                break;
            case 2:
                text.erase(at, 1);
                break;
            default:
                text[at] = inserts[random() % inserts.size()];
                break;
        }
        SCOPED_TRACE(text);
        const bool accepted = parser_accepts(text);
        if (vouched(text)) {
            ASSERT_TRUE(accepted);
            ++vouched_count;
        }
        const bool plain = text.size() >= 2 && text.front() == '[' && text.back() == ']' &&
                           text.find_first_not_of("0123456789,", 1) == text.size() - 1;
        if (plain) {
            ASSERT_EQ(vouched(text), accepted);
        }
    }
    EXPECT_GT(vouched_count, 5000u);
}

}  // namespace
}  // namespace kelto::host::bridge
