#pragma once

namespace kelto::platform::gtk {

// Whether the desktop session has a bus to ask. GIO would otherwise start a bus daemon of its
// own for the display (autolaunch), which outlives the program and unites unrelated starts.
bool session_bus_known();

}  // namespace kelto::platform::gtk
