#pragma once
// Which grants of the resolved access list let a caller run a command.
#include <optional>
#include <string_view>
#include <vector>

#include "host/acl/access_types.hpp"
#include "host/acl/origin.hpp"

namespace kelto::host::acl {

// Whether a grant's execution context admits the origin (labels aside).
bool context_matches(const ExecutionContext& context, const Origin& origin);

// The grants, in stored order, that admit the caller; nothing when a denial applies or no grant
// admits it.
std::optional<std::vector<Grant>> resolve_access(const ResolvedAccessList& list,
                                                 std::string_view command,
                                                 std::string_view window_label,
                                                 std::string_view webview_label,
                                                 const Origin& origin);

}  // namespace kelto::host::acl
