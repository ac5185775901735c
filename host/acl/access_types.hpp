#pragma once
// The access list's data: permission manifests (the vocabulary) and the resolved list (what the
// checks use).
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kelto::host::acl {

struct LocalContext {
    bool operator==(const LocalContext&) const = default;
};
struct RemoteContext {
    // A URL pattern the caller's URL must match.
    std::string url_pattern;
    bool operator==(const RemoteContext&) const = default;
};
using ExecutionContext = std::variant<LocalContext, RemoteContext>;

struct Grant {
    ExecutionContext context;
    std::vector<std::string> window_patterns;
    std::vector<std::string> webview_patterns;
    std::optional<std::string> scope;
    bool operator==(const Grant&) const = default;
};

struct Permission {
    std::string identifier;
    std::vector<std::string> allow;
    std::vector<std::string> deny;
    bool operator==(const Permission&) const = default;
};

struct PermissionSet {
    std::string identifier;
    std::vector<std::string> permissions;
    bool operator==(const PermissionSet&) const = default;
};

struct Manifest {
    PermissionSet default_set;
    std::map<std::string, Permission> permissions;
    std::map<std::string, PermissionSet> permission_sets;
    bool operator==(const Manifest&) const = default;
};

// Command identifier ("plugin:window|title") -> grants, in stored order.
using GrantMap = std::map<std::string, std::vector<Grant>, std::less<>>;

struct ResolvedAccessList {
    GrantMap allowed;
    GrantMap denied;
    bool has_app_manifest = false;
};

// Manifest name ("core", "core:window", ...) -> manifest.
using ManifestMap = std::map<std::string, Manifest, std::less<>>;

// What an application grants: the permissions (qualified identifiers such as "core:default") in
// one execution context to windows and web views whose labels match the patterns.
struct Capability {
    std::string identifier;
    ExecutionContext context;
    std::vector<std::string> window_patterns;
    std::vector<std::string> webview_patterns;
    std::vector<std::string> permissions;
};

struct AccessList {
    ManifestMap manifests;
    ResolvedAccessList resolved;
};

}  // namespace kelto::host::acl
