#include "platform/gtk/gtk_signals.hpp"

#include <glib-unix.h>

#include <csignal>
#include <initializer_list>

namespace kelto::platform::gtk {
namespace {

// Main thread only: set and read by main-context callbacks and start-up.
GMainLoop* g_loop_to_quit = nullptr;
bool g_quit_requested = false;

gboolean on_termination_signal(gpointer) {
    g_quit_requested = true;
    if (g_loop_to_quit != nullptr) {
        g_main_loop_quit(g_loop_to_quit);
    }
    return G_SOURCE_CONTINUE;
}

}  // namespace

void take_termination_signals() {
    static bool taken = false;
    if (taken) {
        return;
    }
    taken = true;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        g_unix_signal_add(signal, on_termination_signal, nullptr);
    }
}

void quit_on_termination_signals(GMainLoop* loop) {
    take_termination_signals();
    g_loop_to_quit = loop;
    if (g_quit_requested && loop != nullptr) {
        // Seen by some earlier iteration of the context: the loop ends as soon as it runs.
        g_idle_add_full(
            G_PRIORITY_HIGH,
            [](gpointer data) -> gboolean {
                g_main_loop_quit(static_cast<GMainLoop*>(data));
                return G_SOURCE_REMOVE;
            },
            loop, nullptr);
    }
}

}  // namespace kelto::platform::gtk
