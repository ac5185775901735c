#pragma once
// Judging a bridge call against the access list: either a refusal with the page's message, or the
// route to the handler that runs the call together with the grants that admitted it.
//
// Judging is split along the locks of the application state: `check_access` reads only the access
// list (the caller holds the access-list lock and has read the window label under it), while
// `route_call` reads only the command registry (under its own lock). `judge_call` chains both.
#include <expected>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "host/acl/access_types.hpp"
#include "host/acl/command_families.hpp"
#include "host/acl/origin.hpp"

namespace kelto::host::acl {

struct CallSite {
    std::string_view command;
    std::string_view window_label;
    std::string_view webview_label;
};

struct Refusal {
    std::string message;
    bool operator==(const Refusal&) const = default;
};

struct FamilyTarget {
    std::string family;
    // Without the family part.
    std::string command;
    bool operator==(const FamilyTarget&) const = default;
};
struct ApplicationTarget {
    std::string command;
    bool operator==(const ApplicationTarget&) const = default;
};

struct Route {
    std::variant<FamilyTarget, ApplicationTarget> target;
    // Empty for calls the access list does not check.
    std::vector<Grant> grants;
    bool operator==(const Route&) const = default;
};

// The grants the call goes on with, or the not-allowed refusal.
std::expected<std::vector<Grant>, Refusal> check_access(const ResolvedAccessList& list,
                                                        const CallSite& call, const Origin& origin);

// Where an admitted call goes, or the not-found refusal.
std::expected<Route, Refusal> route_call(std::string_view command, std::vector<Grant> grants,
                                         const CommandFamilies& families);

std::expected<Route, Refusal> judge_call(const ResolvedAccessList& list, const CallSite& call,
                                         const Origin& origin, const CommandFamilies& families);

}  // namespace kelto::host::acl
