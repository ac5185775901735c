#pragma once
// The compiled-in access list: the permission manifests of the built-in command families and the
// list resolved from them for this application.
#include <expected>
#include <string>

#include "host/acl/access_types.hpp"

namespace kelto::app {

// Local pages in the window labelled "main" get the "core" default set; nothing else is granted.
// Fails only if the compiled-in manifests name a permission they do not define.
std::expected<host::acl::AccessList, std::string> build_access_list();

}  // namespace kelto::app
