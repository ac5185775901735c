#pragma once
// Turns permission manifests and the application's capabilities into the resolved access list.
#include <expected>
#include <span>
#include <string>

#include "host/acl/access_types.hpp"

namespace kelto::host::acl {

// Every permission a capability names, directly or through permission sets, grants its commands
// ("plugin:" + family + "|" + command, the family being the manifest name without "core:") with
// the capability's context and label patterns. Fails on a reference to an unknown manifest,
// permission or set.
std::expected<ResolvedAccessList, std::string> resolve_capabilities(
    const ManifestMap& manifests, std::span<const Capability> capabilities);

}  // namespace kelto::host::acl
