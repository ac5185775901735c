/*
 * Decides whether a page's call may run and which handler gets it. The access list is asked first,
 * and the grants it yields travel with the call into routing, which looks the command up among the
 * registered handlers and joins both in a route. A refusal at either step ends the judgement and
 * carries the message for the page.
 */
#include "host/acl/judge_call.hpp"

#include <utility>

#include "host/acl/command_identifier.hpp"
#include "host/acl/resolve_access.hpp"
#include "runtime/try.hpp"

namespace kelto::host::acl {

namespace {

// Asked only when no grant came back, so false lets the call go on with an empty grant list. From
// a local page without an application manifest, "greet" passes unchecked, while
// "plugin:window|title" needs a grant.
bool check_applies(const ResolvedAccessList& list, std::string_view command, const Origin& origin) {
    if (command == kChannelFetchCommand) {
        return false;
    }
    return command.starts_with(kPluginPrefix) || list.has_app_manifest ||
           std::holds_alternative<RemoteOrigin>(origin);
}

Refusal not_found(std::string_view what, std::string_view name) {
    return Refusal{std::string(what) + " " + std::string(name) + " not found"};
}

}  // namespace

std::expected<std::vector<Grant>, Refusal> check_access(const ResolvedAccessList& list,
                                                        const CallSite& call,
                                                        const Origin& origin) {
    auto grants = resolve_access(list, call.command, call.window_label, call.webview_label, origin);
    if (grants) {
        return std::move(*grants);
    }
    if (check_applies(list, call.command, origin)) {
        return std::unexpected(
            Refusal{"Command " + std::string(call.command) + " not allowed by ACL"});
    }
    return std::vector<Grant>{};
}

std::expected<Route, Refusal> route_call(std::string_view command, std::vector<Grant> grants,
                                         const CommandFamilies& families) {
    const CommandIdentifier id = split_command_identifier(command);
    if (!id.is_family_command) {
        if (!families.application_knows(id.command)) {
            return std::unexpected(not_found("Command", id.command));
        }
        return Route{ApplicationTarget{std::string(id.command)}, std::move(grants)};
    }
    if (!families.has_family(id.family)) {
        return std::unexpected(not_found("plugin", id.family));
    }
    if (!families.family_knows(id.family, id.command)) {
        return std::unexpected(not_found("Command", id.command));
    }
    // The parts of `id` are views into `command`, so the route takes copies that can outlive it.
    return Route{FamilyTarget{std::string(id.family), std::string(id.command)}, std::move(grants)};
}

std::expected<Route, Refusal> judge_call(const ResolvedAccessList& list, const CallSite& call,
                                         const Origin& origin, const CommandFamilies& families) {
    // A refused call returns here before the registry is asked, so its message is the same whether
    // or not the command exists.
    KELTO_TRY(auto grants, check_access(list, call, origin));
    return route_call(call.command, std::move(grants), families);
}

}  // namespace kelto::host::acl
