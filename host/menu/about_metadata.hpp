#pragma once
// What an About item shows; absent values are left out. The platform shows it as it is, so the
// model keeps the platform's own value instead of a copy of its fields.
#include "platform/menu.hpp"

namespace kelto::host::menu {

using AboutMetadata = platform::AboutInfo;

}  // namespace kelto::host::menu
