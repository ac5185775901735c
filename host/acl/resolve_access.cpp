/*
 * Picks the grants that admit a caller to a command. resolve_access looks at denials first, then
 * filters the allowed grants by context and by labels, with glob matching for labels and remote
 * URLs. Nothing here keeps state, so the answer depends only on the arguments.
 */
#include "host/acl/resolve_access.hpp"

#include <algorithm>

#include "host/acl/glob_match.hpp"

namespace kelto::host::acl {

namespace {

bool any_pattern_matches(const std::vector<std::string>& patterns, std::string_view label) {
    return std::ranges::any_of(
        patterns, [&](const std::string& pattern) { return glob_matches(pattern, label); });
}

// A match in either list is enough, and a grant with both lists empty admits no one.
bool labels_match(const Grant& grant, std::string_view window_label,
                  std::string_view webview_label) {
    return any_pattern_matches(grant.webview_patterns, webview_label) ||
           any_pattern_matches(grant.window_patterns, window_label);
}

}  // namespace

bool context_matches(const ExecutionContext& context, const Origin& origin) {
    if (std::holds_alternative<LocalContext>(context)) {
        return std::holds_alternative<LocalOrigin>(origin);
    }
    // A remote context does not admit a local page, nor a local context a remote one, so covering
    // both takes two grants.
    const auto* remote = std::get_if<RemoteOrigin>(&origin);
    return remote != nullptr &&
           url_pattern_matches(std::get<RemoteContext>(context).url_pattern, remote->url.str());
}

std::optional<std::vector<Grant>> resolve_access(const ResolvedAccessList& list,
                                                 std::string_view command,
                                                 std::string_view window_label,
                                                 std::string_view webview_label,
                                                 const Origin& origin) {
    // A denial holds for every window: only the context decides whether it applies.
    if (auto denied = list.denied.find(command); denied != list.denied.end()) {
        if (std::ranges::any_of(denied->second, [&](const Grant& grant) {
                return context_matches(grant.context, origin);
            })) {
            return std::nullopt;
        }
    }
    auto allowed = list.allowed.find(command);
    if (allowed == list.allowed.end()) {
        return std::nullopt;
    }
    std::vector<Grant> kept;
    for (const Grant& grant : allowed->second) {
        if (context_matches(grant.context, origin) &&
            labels_match(grant, window_label, webview_label)) {
            // Copied, so the result stays valid after the access list changes.
            kept.push_back(grant);
        }
    }
    // Reported as no value, so a returned vector holds at least one grant.
    if (kept.empty()) {
        return std::nullopt;
    }
    return kept;
}

}  // namespace kelto::host::acl
