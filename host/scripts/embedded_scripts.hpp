#pragma once
// The scripts of host/scripts/, embedded at build time: the page scripts and the templates of
// the scripts the host evaluates for events and channels.
#include <optional>
#include <string_view>

namespace kelto::host::scripts {

// The text of a script by its file name ("core.js"), with its template names still in place.
std::optional<std::string_view> embedded_script(std::string_view file_name);

}  // namespace kelto::host::scripts
