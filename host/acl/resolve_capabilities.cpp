/*
 * Expands each capability's permission references through the manifests into single permissions,
 * then turns their allow and deny commands into grants keyed by command identifier.
 * PermissionExpander walks sets recursively and collects the permissions it reaches; the resolver
 * then adds the capability's one grant under each command. An unknown reference stops the work and
 * returns an error instead of a partial list.
 */
#include "host/acl/resolve_capabilities.hpp"

#include <algorithm>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

namespace kelto::host::acl {

namespace {

constexpr std::string_view kCoreManifestPrefix = "core:";

// Points into the ManifestMap, which must outlive it and stay unchanged.
struct NamedPermission {
    std::string_view manifest;
    const Permission* permission;
};

// Made afresh for each capability, so a set expanded for one is expanded again for the next, which
// has its own context and patterns.
class PermissionExpander {
  public:
    explicit PermissionExpander(const ManifestMap& manifests) : manifests_(manifests) {}

    // `reference` is qualified ("core:window:default") or, inside a set, local to `within`.
    std::expected<void, std::string> expand(std::string_view within, std::string_view reference) {
        // The last colon divides the parts, since manifest names may hold colons:
        // "core:window:default" gives manifest "core:window" and name "default".
        const auto colon = reference.rfind(':');
        const std::string_view manifest_name =
            colon == std::string_view::npos ? within : reference.substr(0, colon);
        const std::string_view name =
            colon == std::string_view::npos ? reference : reference.substr(colon + 1);
        const auto manifest = manifests_.find(manifest_name);
        if (manifest == manifests_.end()) {
            return std::unexpected("unknown permission manifest " + std::string(manifest_name));
        }
        const std::string_view key = manifest->first;  // outlives the expansion
        if (name == "default") {
            return expand_set(key, manifest->second.default_set);
        }
        // Sets are looked up before permissions, so a set hides a permission of the same name.
        if (auto set = manifest->second.permission_sets.find(std::string(name));
            set != manifest->second.permission_sets.end()) {
            return expand_set(key, set->second);
        }
        if (auto permission = manifest->second.permissions.find(std::string(name));
            permission != manifest->second.permissions.end()) {
            found_.push_back({key, &permission->second});
            return {};
        }
        return std::unexpected("unknown permission " + std::string(manifest_name) + ":" +
                               std::string(name));
    }

    const std::vector<NamedPermission>& found() const { return found_; }

  private:
    std::expected<void, std::string> expand_set(std::string_view manifest,
                                                const PermissionSet& set) {
        // Each set is expanded once: repeats add nothing and cycles would never end.
        if (!expanded_sets_.insert(std::string(manifest) + ":" + set.identifier).second) {
            return {};
        }
        for (const std::string& entry : set.permissions) {
            if (auto done = expand(manifest, entry); !done) {
                return done;
            }
        }
        return {};
    }

    const ManifestMap& manifests_;
    std::set<std::string> expanded_sets_;
    std::vector<NamedPermission> found_;
};

// Manifest "core:window" with command "title" gives "plugin:window|title"; a manifest without the
// prefix keeps its full name.
std::string command_identifier(std::string_view manifest, std::string_view command) {
    if (manifest.starts_with(kCoreManifestPrefix)) {
        manifest.remove_prefix(kCoreManifestPrefix.size());
    }
    return "plugin:" + std::string(manifest) + "|" + std::string(command);
}

// A command reached through two permissions yields the same grant twice; the second is dropped and
// the stored order kept.
void add_grant(GrantMap& map, std::string identifier, const Grant& grant) {
    auto& grants = map[std::move(identifier)];
    if (std::ranges::find(grants, grant) == grants.end()) {
        grants.push_back(grant);
    }
}

}  // namespace

std::expected<ResolvedAccessList, std::string> resolve_capabilities(
    const ManifestMap& manifests, std::span<const Capability> capabilities) {
    ResolvedAccessList resolved;
    for (const Capability& capability : capabilities) {
        PermissionExpander expander(manifests);
        for (const std::string& reference : capability.permissions) {
            // A capability has no enclosing manifest to fall back on, so its references must be
            // qualified.
            if (auto done = expander.expand({}, reference); !done) {
                return std::unexpected(capability.identifier + ": " + done.error());
            }
        }
        const Grant grant{.context = capability.context,
                          .window_patterns = capability.window_patterns,
                          .webview_patterns = capability.webview_patterns,
                          .scope = std::nullopt};
        for (const auto& [manifest, permission] : expander.found()) {
            for (const std::string& command : permission->allow) {
                add_grant(resolved.allowed, command_identifier(manifest, command), grant);
            }
            // The denial stores the label patterns too, though resolve_access decides denials by
            // context alone.
            for (const std::string& command : permission->deny) {
                add_grant(resolved.denied, command_identifier(manifest, command), grant);
            }
        }
    }
    return resolved;
}

}  // namespace kelto::host::acl
