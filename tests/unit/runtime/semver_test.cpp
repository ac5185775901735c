/*
 * Checks parsing, printing and ordering of semantic versions. Text is parsed into numbers,
 * pre-release identifiers and build identifiers, or refused with a message that quotes the input
 * and gives the reason. Precedence is a separate comparison from equality, since it leaves build
 * metadata out. Most tests get their versions through one helper that reports a parse failure.
 */
#include "runtime/semver.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace kelto::runtime {
namespace {

// ASSERT macros need a function that returns void, so a failed parse is recorded with EXPECT and a
// default version is returned. The calling test then goes on and may report further mismatches.
SemVer parsed(std::string_view text) {
    auto version = parse_semver(text);
    EXPECT_TRUE(version.has_value()) << text << ": " << version.error();
    return version.value_or(SemVer{});
}

TEST(SemVer, ParsesAllParts) {
    const SemVer version = parsed("1.22.333-alpha.7.x-y--z.0a+build.007.-");
    EXPECT_EQ(version.major, 1u);
    EXPECT_EQ(version.minor, 22u);
    EXPECT_EQ(version.patch, 333u);
    // An identifier of digits only is held as a number, here 7. "0a" has a letter, so it stays a
    // string and its leading zero is allowed. Hyphens after the first one belong to the
    // identifier.
    const std::vector<SemVer::PreRelease> pre = {std::string("alpha"), std::uint64_t{7},
                                                 std::string("x-y--z"), std::string("0a")};
    EXPECT_EQ(version.pre_release, pre);
    EXPECT_EQ(version.build, (std::vector<std::string>{"build", "007", "-"}));
}

TEST(SemVer, ToStringGivesBackTheText) {
    // 18446744073709551615 is 2^64 - 1, the largest value a part can hold. One more is refused in
    // the next test.
    for (const std::string_view text :
         {"0.0.0", "26.26.0", "1.0.0-rc.1", "1.0.0+20130313144700", "1.0.0-0.3.7+exp.sha.5114f85",
          "18446744073709551615.0.0-18446744073709551615"}) {
        EXPECT_EQ(parsed(text).to_string(), text);
    }
}

TEST(SemVer, MalformedTextIsRefusedWithAReason) {
    struct Case {
        std::string_view text;
        std::string_view message;
    };
    // The messages are compared in full, so a change of wording has to be made here too. Only the
    // first "+" starts the build metadata, which is why the second one in "a+b" is an invalid
    // character.
    const Case cases[] = {
        {"", "invalid version \"\": expected major.minor.patch"},
        {"1.2", "invalid version \"1.2\": expected major.minor.patch"},
        {"1.2.3.4", "invalid version \"1.2.3.4\": expected major.minor.patch"},
        {"v1.2.3", "invalid version \"v1.2.3\": major version \"v1\" is not a number"},
        {"1..3", "invalid version \"1..3\": minor version is empty"},
        {"1.2. 3", "invalid version \"1.2. 3\": patch version \" 3\" is not a number"},
        {"01.2.3", "invalid version \"01.2.3\": major version \"01\" has a leading zero"},
        {"1.2.18446744073709551616",
         "invalid version \"1.2.18446744073709551616\": patch version \"18446744073709551616\" is "
         "too large"},
        {"1.2.3-", "invalid version \"1.2.3-\": empty pre-release identifier"},
        {"1.2.3-a..b", "invalid version \"1.2.3-a..b\": empty pre-release identifier"},
        {"1.2.3-01",
         "invalid version \"1.2.3-01\": numeric pre-release identifier \"01\" has a "
         "leading zero"},
        {"1.2.3-99999999999999999999",
         "invalid version \"1.2.3-99999999999999999999\": numeric pre-release identifier "
         "\"99999999999999999999\" is too large"},
        {"1.2.3-a_b",
         "invalid version \"1.2.3-a_b\": pre-release identifier \"a_b\" has an invalid "
         "character '_'"},
        {"1.2.3+", "invalid version \"1.2.3+\": empty build metadata identifier"},
        {"1.2.3+a+b",
         "invalid version \"1.2.3+a+b\": build metadata identifier \"a+b\" has an "
         "invalid character '+'"},
        {"1.2.3+a.", "invalid version \"1.2.3+a.\": empty build metadata identifier"},
    };
    for (const auto& [text, message] : cases) {
        const auto version = parse_semver(text);
        ASSERT_FALSE(version.has_value()) << text;
        EXPECT_EQ(version.error(), message);
    }
}

TEST(SemVer, PrecedenceFollowsTheOrderingRules) {
    // Each version ranks strictly below the next.
    const std::string_view ascending[] = {
        "1.0.0-alpha", "1.0.0-alpha.1", "1.0.0-alpha.beta",
        "1.0.0-beta",  "1.0.0-beta.2",  "1.0.0-beta.11",
        "1.0.0-rc.1",  "1.0.0",         "1.0.1-0",
        "1.0.1",       "1.1.0",         "2.0.0",
        "10.0.0",
    };
    // All 78 pairs are compared in both directions, not just neighbours, so an ordering that is
    // not transitive also fails. Among the pairs, beta.2 sorts below beta.11 because numbers
    // compare by value, and alpha.1 below alpha.beta because a number ranks under a word.
    for (std::size_t i = 0; i < std::size(ascending); ++i) {
        for (std::size_t j = i + 1; j < std::size(ascending); ++j) {
            EXPECT_EQ(compare_precedence(parsed(ascending[i]), parsed(ascending[j])),
                      std::strong_ordering::less)
                << ascending[i] << " < " << ascending[j];
            EXPECT_EQ(compare_precedence(parsed(ascending[j]), parsed(ascending[i])),
                      std::strong_ordering::greater)
                << ascending[j] << " > " << ascending[i];
        }
    }
}

TEST(SemVer, PrecedenceIgnoresBuildMetadata) {
    const SemVer a = parsed("1.0.0-rc.1+build.1");
    const SemVer b = parsed("1.0.0-rc.1+build.2");
    EXPECT_EQ(compare_precedence(a, b), std::strong_ordering::equal);
    // Equality does look at build metadata, so equal precedence does not mean equal versions.
    EXPECT_NE(a, b);
}

// 'Z' is 0x5A and 'a' is 0x61.
TEST(SemVer, UppercaseSortsBeforeLowercase) {
    // Alphanumeric identifiers compare in ASCII order.
    EXPECT_EQ(compare_precedence(parsed("1.0.0-Z"), parsed("1.0.0-a")), std::strong_ordering::less);
}

}  // namespace
}  // namespace kelto::runtime
