/*
 * Checks Z85, which writes each four bytes as five characters, in both directions. Input that
 * cannot be converted gives nullopt, which differs from the empty result for empty input.
 */
#include "runtime/z85.hpp"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace kelto::runtime {
namespace {

using namespace std::string_view_literals;

const std::vector<std::uint8_t> kHelloWorldBytes = {0x86, 0x4F, 0xD2, 0x6F, 0xB5, 0x59, 0xF7, 0x5B};

TEST(Z85, EncodesTheReferenceVector) {
    EXPECT_EQ(z85_encode(kHelloWorldBytes), "HelloWorld");
}

TEST(Z85, DecodesTheReferenceVector) {
    EXPECT_EQ(z85_decode("HelloWorld"), kHelloWorldBytes);
}

TEST(Z85, RoundTripsEveryByteValueAndTheExtremes) {
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < 256; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(i));
    }
    // The first 256 bytes fill whole groups, so these eight form the smallest and the largest
    // group. The total is 264 bytes and 330 characters.
    bytes.insert(bytes.end(), {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF});
    const auto text = z85_encode(bytes);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(text->size(), bytes.size() / 4 * 5);
    EXPECT_EQ(z85_decode(*text), bytes);
}

TEST(Z85, EmptyInputIsEmptyOutput) {
    EXPECT_EQ(z85_encode({}), "");
    EXPECT_EQ(z85_decode(""), std::vector<std::uint8_t>{});
}

TEST(Z85, ByteCountNotAMultipleOfFourDoesNotEncode) {
    const std::vector<std::uint8_t> bytes = {1, 2, 3, 4, 5};
    EXPECT_EQ(z85_encode(bytes), std::nullopt);
}

TEST(Z85, InvalidTextDecodesToNothing) {
    // The sv suffix keeps the text after the embedded NUL, so that case has the right length and
    // fails on the character. "#####" stands for 85^5 - 1 = 4437053124, which does not fit in 32
    // bits.
    for (const std::string_view text : {
             "HelloWorl"sv,    // length not a multiple of 5
             "Hello Worl"sv,   // space is not in the alphabet
             "Hello\"orld"sv,  // neither is the double quote
             "Hel\0oWorld"sv,
             "%nSc1"sv,  // one above 2^32 - 1 ("%nSc0" is the largest group)
             "#####"sv,
         }) {
        EXPECT_EQ(z85_decode(text), std::nullopt) << text;
    }
    EXPECT_EQ(z85_decode("%nSc0"), (std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}));
}

}  // namespace
}  // namespace kelto::runtime
