#pragma once
// The compiled-in access list: the permission manifests of the built-in command families and the
// list resolved from them for this application.
#include "host/acl/access_types.hpp"

namespace kelto::app {

host::acl::AccessList build_access_list();

}  // namespace kelto::app
