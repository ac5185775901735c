#pragma once
// GLib ends the process by itself on some messages: an error logged by the web engine or the
// toolkit (SIGTRAP), and GDK's report of a lost display (status 1, on Wayland). This writer sees
// each message before that happens and ends the process through the fatal path instead; every
// other message is written as GLib's default writer does.

namespace kelto::platform::gtk {

// Process-wide, once, before GTK starts: GLib allows one writer per process.
void install_log_writer();

}  // namespace kelto::platform::gtk
