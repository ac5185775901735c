#pragma once
#include <string>

namespace kelto::platform::gtk {

// Asks the system's resolver for the host's addresses on GLib's resolver thread and drops the
// answer: the engine's own lookup of the same name a moment later is then answered from the
// resolver's cache where the system has one. Needs no display; the answer is collected by the
// main loop once it runs.
void resolve_ahead(const std::string& host);

}  // namespace kelto::platform::gtk
