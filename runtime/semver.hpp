#pragma once
// Semantic versions (semver 2.0.0): major.minor.patch[-pre.release][+build.meta].
#include <compare>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kelto::runtime {

struct SemVer {
    // A pre-release identifier is numeric (no leading zero) or alphanumeric.
    using PreRelease = std::variant<std::uint64_t, std::string>;

    std::uint64_t major = 0;
    std::uint64_t minor = 0;
    std::uint64_t patch = 0;
    std::vector<PreRelease> pre_release;
    std::vector<std::string> build;

    std::string to_string() const;
    bool operator==(const SemVer&) const = default;
};

// Precedence as semver defines it: build metadata is ignored.
std::strong_ordering compare_precedence(const SemVer& a, const SemVer& b);

// Malformed text gives a message naming what is wrong.
std::expected<SemVer, std::string> parse_semver(std::string_view text);

}  // namespace kelto::runtime
