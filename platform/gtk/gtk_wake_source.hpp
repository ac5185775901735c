#pragma once
#include <functional>
#include <memory>

#include "platform/main_loop.hpp"

namespace kelto::platform::gtk {

// A GLib source on the default main context, dispatched whenever it has been signalled.
std::unique_ptr<WakeSource> make_gtk_wake_source(std::function<void()> on_wake);

}  // namespace kelto::platform::gtk
