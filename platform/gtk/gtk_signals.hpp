#pragma once
// SIGTERM (the session ends, a service manager stops the program), SIGINT (Ctrl+C in a terminal)
// and SIGHUP (the terminal closes) end the application as Quit does: the main loop ends and the
// process exits with status 0 from it, rather than being killed by the signal.
#include <glib.h>

namespace kelto::platform::gtk {

// Once; from then on each of the three signals quits `loop` at its next wake-up.
void quit_on_termination_signals(GMainLoop* loop);

}  // namespace kelto::platform::gtk
