#include "platform/gtk/gtk_signals.hpp"

#include <glib-unix.h>

#include <csignal>
#include <initializer_list>

namespace kelto::platform::gtk {

void quit_on_termination_signals(GMainLoop* loop) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        // GLib turns the signal into a main-loop wake-up; the handler runs on the main thread.
        g_unix_signal_add(
            signal,
            [](gpointer data) -> gboolean {
                g_main_loop_quit(static_cast<GMainLoop*>(data));
                return G_SOURCE_CONTINUE;
            },
            loop);
    }
}

}  // namespace kelto::platform::gtk
