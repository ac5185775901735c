#pragma once
// SIGTERM (the session ends, a service manager stops the program), SIGINT (Ctrl+C in a terminal)
// and SIGHUP (the terminal closes) end the application as Quit does: the main loop ends and the
// process exits with status 0 from it, rather than being killed by the signal.
#include <glib.h>

namespace kelto::platform::gtk {

// Once, early in start-up: from then on the three signals no longer kill the process. GLib turns
// each into a wake-up of the main context, handled on the main thread once a loop runs.
void take_termination_signals();

// The loop that a termination signal quits. A signal that comes before there is one is held
// until the loop runs, and then quits it. nullptr forgets the loop before it goes.
void quit_on_termination_signals(GMainLoop* loop);

}  // namespace kelto::platform::gtk
