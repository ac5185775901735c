#pragma once

namespace kelto::platform::gtk {

// Whether the desktop session has a bus to ask. GIO would otherwise start a bus daemon of its
// own for the display (autolaunch), which outlives the program and unites unrelated starts.
bool session_bus_known();

// Without a session bus the toolkit and the engine each try to start one for the display, and
// every try forks the whole process to run the bus's launcher: three times on the way to the
// first page, and again in the engine's processes. Where that launcher is not installed no try
// can succeed, so the process and its children are told that there is no bus, and give up at
// once. Where it is installed, nothing changes. Changes the environment: call it before any
// other thread runs.
void rule_out_hopeless_bus_autolaunch();

}  // namespace kelto::platform::gtk
