#pragma once
// What must happen while the main thread is still the only one: GLib takes one log writer per
// process, and the environment (which Mesa reads, and the engine's helper processes inherit) can
// only be changed safely before any other thread may read it.
#include <string>

namespace kelto::platform::gtk {

// Once, before anything starts a thread: the log writer that routes fatal messages to the fatal
// path, the termination signals, the check of the data and cache folders, then the session bus
// when there is none to ask.
void prepare_process(const std::string& application_id);

}  // namespace kelto::platform::gtk
