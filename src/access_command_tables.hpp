#pragma once
// The commands of each family's permission manifest, split into those its default permission set
// allows, which for a registered family are exactly the commands it provides (read from the
// family's own command list), and the rest, which no family provides.
#include <span>
#include <string_view>

namespace kelto::app {

struct FamilyCommands {
    // The manifest is "core:" + family.
    std::string_view family;
    // In the order of the family's default permission set.
    std::span<const std::string_view> default_allowed;
    std::span<const std::string_view> not_default;
};

// In the order the "core" default set lists the family defaults.
std::span<const FamilyCommands> core_command_families();

}  // namespace kelto::app
