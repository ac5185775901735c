/*
 * Parses, prints and orders semantic versions. parse_semver hands the text to parse_parts, which
 * cuts off build metadata, then the pre-release, and reads what is left as the three core numbers;
 * the first failure comes back as a message, which parse_semver prefixes with the whole input.
 * Pre-release identifiers become a number or a string at parse time, and both to_string and
 * compare_precedence work from that stored type. Numbers with leading zeros are refused, so
 * to_string gives back exactly the text that was parsed.
 */
#include "runtime/semver.hpp"

#include <algorithm>
#include <charconv>
#include <type_traits>

namespace kelto::runtime {
namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

bool is_identifier_char(char c) {
    return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

bool all_digits(std::string_view text) {
    return std::ranges::all_of(text, is_digit);
}

std::string quoted(std::string_view what, std::string_view text) {
    return std::string(what) + " \"" + std::string(text) + "\"";
}

// Empty pieces are kept, so "1..2" yields "1", "" and "2", and empty text yields one empty view;
// the callers' checks then reject them. The views point into the caller's characters and own
// nothing.
std::vector<std::string_view> split_dots(std::string_view text) {
    std::vector<std::string_view> parts;
    while (true) {
        const auto dot = text.find('.');
        parts.push_back(text.substr(0, dot));
        if (dot == std::string_view::npos) {
            return parts;
        }
        text.remove_prefix(dot + 1);
    }
}

// Both version numbers and numeric pre-release identifiers: digits only, no leading zero,
// within 64 bits. `what` names the part for the message.
std::expected<std::uint64_t, std::string> parse_number(std::string_view digits,
                                                       std::string_view what) {
    // all_digits is true of empty text, so emptiness has to be tested first.
    if (digits.empty()) {
        return std::unexpected(std::string(what) + " is empty");
    }
    if (!all_digits(digits)) {
        return std::unexpected(quoted(what, digits) + " is not a number");
    }
    if (digits.size() > 1 && digits.front() == '0') {
        return std::unexpected(quoted(what, digits) + " has a leading zero");
    }
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // With only digits left, overflow is the one way from_chars can fail: 18446744073709551615
    // still fits, one more does not.
    if (error == std::errc::result_out_of_range) {
        return std::unexpected(quoted(what, digits) + " is too large");
    }
    return value;
}

std::expected<void, std::string> check_identifier(std::string_view identifier,
                                                  std::string_view what) {
    if (identifier.empty()) {
        return std::unexpected("empty " + std::string(what) + " identifier");
    }
    const auto bad = std::ranges::find_if_not(identifier, is_identifier_char);
    if (bad != identifier.end()) {
        return std::unexpected(quoted(std::string(what) + " identifier", identifier) +
                               " has an invalid character '" + *bad + "'");
    }
    return {};
}

std::expected<SemVer, std::string> parse_parts(std::string_view text) {
    SemVer version;

    // Build metadata goes first because it may hold '-': in "1.0.0+a-b" a search for '-' over the
    // whole text would find a pre-release that is not there. A second '+' stays in the metadata
    // and fails check_identifier.
    const auto plus = text.find('+');
    if (plus != std::string_view::npos) {
        for (const auto identifier : split_dots(text.substr(plus + 1))) {
            if (auto checked = check_identifier(identifier, "build metadata"); !checked) {
                return std::unexpected(checked.error());
            }
            version.build.emplace_back(identifier);
        }
        text = text.substr(0, plus);
    }

    // Pre-release identifiers may themselves hold '-', so only the first one separates.
    const auto minus = text.find('-');
    if (minus != std::string_view::npos) {
        for (const auto identifier : split_dots(text.substr(minus + 1))) {
            if (auto checked = check_identifier(identifier, "pre-release"); !checked) {
                return std::unexpected(checked.error());
            }
            // "rc.1" becomes the string "rc" and the number 1. Only all-digit identifiers are held
            // to the leading-zero and 64-bit rules, so "01" fails while "01a" passes as a string.
            if (all_digits(identifier)) {
                auto number = parse_number(identifier, "numeric pre-release identifier");
                if (!number) {
                    return std::unexpected(number.error());
                }
                version.pre_release.emplace_back(*number);
            } else {
                version.pre_release.emplace_back(std::string(identifier));
            }
        }
        text = text.substr(0, minus);
    }

    const auto core = split_dots(text);
    if (core.size() != 3) {
        return std::unexpected(std::string("expected major.minor.patch"));
    }
    constexpr std::string_view kNames[] = {"major version", "minor version", "patch version"};
    std::uint64_t* const fields[] = {&version.major, &version.minor, &version.patch};
    for (std::size_t i = 0; i < core.size(); ++i) {
        auto number = parse_number(core[i], kNames[i]);
        if (!number) {
            return std::unexpected(number.error());
        }
        *fields[i] = *number;
    }
    return version;
}

std::strong_ordering compare_identifier(const SemVer::PreRelease& a, const SemVer::PreRelease& b) {
    const auto* a_number = std::get_if<std::uint64_t>(&a);
    const auto* b_number = std::get_if<std::uint64_t>(&b);
    if (a_number && b_number) {
        return *a_number <=> *b_number;
    }
    // Numeric identifiers rank below alphanumeric ones.
    if (a_number || b_number) {
        return a_number ? std::strong_ordering::less : std::strong_ordering::greater;
    }
    // Strings compare byte by byte in ASCII order, so "Beta" ranks below "alpha" and "rc10" below
    // "rc9"; comparing the int result with 0 turns it into an ordering.
    return std::get<std::string>(a).compare(std::get<std::string>(b)) <=> 0;
}

}  // namespace

std::string SemVer::to_string() const {
    std::string text =
        std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
    for (std::size_t i = 0; i < pre_release.size(); ++i) {
        text += i == 0 ? '-' : '.';
        std::visit(
            [&text](const auto& identifier) {
                // Must be if constexpr: the lambda is instantiated for both variant types, and
                // std::to_string has no overload for a string.
                if constexpr (std::is_same_v<std::decay_t<decltype(identifier)>, std::string>) {
                    text += identifier;
                } else {
                    text += std::to_string(identifier);
                }
            },
            pre_release[i]);
    }
    for (std::size_t i = 0; i < build.size(); ++i) {
        text += i == 0 ? '+' : '.';
        text += build[i];
    }
    return text;
}

// The first difference decides, from major down to the pre-release. Equal here does not mean ==,
// which also compares build metadata: 1.0.0+a and 1.0.0+b tie yet are unequal.
std::strong_ordering compare_precedence(const SemVer& a, const SemVer& b) {
    if (auto order = a.major <=> b.major; std::is_neq(order)) {
        return order;
    }
    if (auto order = a.minor <=> b.minor; std::is_neq(order)) {
        return order;
    }
    if (auto order = a.patch <=> b.patch; std::is_neq(order)) {
        return order;
    }
    // A release ranks above any of its pre-releases.
    if (a.pre_release.empty() || b.pre_release.empty()) {
        // false orders before true, so 1.0.0 against 1.0.0-rc compares true with false and comes
        // out greater; two releases come out equal.
        return a.pre_release.empty() <=> b.pre_release.empty();
    }
    const std::size_t common = std::min(a.pre_release.size(), b.pre_release.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (auto order = compare_identifier(a.pre_release[i], b.pre_release[i]);
            std::is_neq(order)) {
            return order;
        }
    }
    // With all shared identifiers equal, the longer list ranks higher: 1.0.0-rc is below
    // 1.0.0-rc.1.
    return a.pre_release.size() <=> b.pre_release.size();
}

std::expected<SemVer, std::string> parse_semver(std::string_view text) {
    auto version = parse_parts(text);
    if (!version) {
        return std::unexpected(quoted("invalid version", text) + ": " + version.error());
    }
    return version;
}

}  // namespace kelto::runtime
