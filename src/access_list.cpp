/*
 * Builds the access list for the built-in commands and resolves it for the main window. The
 * command tables become one manifest per family plus a "core" manifest whose default set points at
 * each family's default set; build_access_list then resolves a single capability, which names only
 * core:default, against them. The names form a chain, from core:default to core:window:default to
 * allow-title, so each must be spelled the same where it is defined and where it is referred to.
 */
#include "src/access_list.hpp"

#include <array>
#include <utility>

#include "host/acl/resolve_capabilities.hpp"
#include "src/access_command_tables.hpp"

namespace kelto::app {

namespace {

using host::acl::Manifest;
using host::acl::ManifestMap;
using host::acl::Permission;

constexpr std::string_view kCoreManifest = "core";
constexpr std::string_view kDefaultSet = "default";

// "is_fullscreen" -> "is-fullscreen".
std::string permission_suffix(std::string_view command) {
    // Only the permission name gets hyphens; the allow and deny lists keep the command as the
    // tables spell it.
    std::string suffix(command);
    for (char& c : suffix) {
        if (c == '_') {
            c = '-';
        }
    }
    return suffix;
}

void add_command_permissions(Manifest& manifest, std::string_view command) {
    const std::string suffix = permission_suffix(command);
    Permission allow{.identifier = "allow-" + suffix, .allow = {std::string(command)}, .deny = {}};
    Permission deny{.identifier = "deny-" + suffix, .allow = {}, .deny = {std::string(command)}};
    manifest.permissions.emplace(allow.identifier, std::move(allow));
    manifest.permissions.emplace(deny.identifier, std::move(deny));
}

Manifest family_manifest(const FamilyCommands& family) {
    Manifest manifest;
    manifest.default_set.identifier = kDefaultSet;
    for (std::string_view command : family.default_allowed) {
        add_command_permissions(manifest, command);
        // Must match the identifier add_command_permissions made, so both go through
        // permission_suffix.
        manifest.default_set.permissions.push_back("allow-" + permission_suffix(command));
    }
    for (std::string_view command : family.not_default) {
        add_command_permissions(manifest, command);
    }
    return manifest;
}

ManifestMap core_manifests() {
    ManifestMap manifests;
    Manifest core;
    core.default_set.identifier = kDefaultSet;
    for (const FamilyCommands& family : core_command_families()) {
        const std::string name = std::string(kCoreManifest) + ":" + std::string(family.family);
        core.default_set.permissions.push_back(name + ":" + std::string(kDefaultSet));
        manifests.emplace(name, family_manifest(family));
    }
    manifests.emplace(kCoreManifest, std::move(core));
    return manifests;
}

// Covers the window pattern "main" in the local context and asks for nothing beyond core:default,
// so a command outside the defaults, such as set_title, is not requested.
host::acl::Capability main_window_capability() {
    return {.identifier = "default",
            .context = host::acl::LocalContext{},
            .window_patterns = {"main"},
            .webview_patterns = {},
            .permissions = {std::string(kCoreManifest) + ":" + std::string(kDefaultSet)}};
}

}  // namespace

std::expected<host::acl::AccessList, std::string> build_access_list() {
    host::acl::AccessList list{.manifests = core_manifests(), .resolved = {}};
    const std::array capabilities = {main_window_capability()};
    // Reads the manifests already stored in list, so they have to be filled in first; on failure
    // only the resolver's error is returned, not a half-built list.
    auto resolved = host::acl::resolve_capabilities(list.manifests, capabilities);
    if (!resolved) {
        return std::unexpected(std::move(resolved.error()));
    }
    list.resolved = std::move(*resolved);
    return list;
}

}  // namespace kelto::app
