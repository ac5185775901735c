#pragma once
// A lost display (the X server or the compositor went away) ends the process through the fatal
// path, with one line that says so, instead of GDK's silent exit with status 1.
#include <gdk/gdk.h>

#include <string_view>

namespace kelto::platform::gtk {

// After GTK has opened `display`: under X11 the connection's I/O error handler becomes ours.
// Under Wayland GDK logs a message and exits; the log writer ends the process on that message.
void end_on_display_loss(GdkDisplay* display);

// GDK's messages for a Wayland connection that broke, each logged just before it exits.
bool is_display_loss_message(std::string_view domain, std::string_view message);

[[noreturn]] void end_for_lost_display(std::string_view detail);

}  // namespace kelto::platform::gtk
