#pragma once
#include <functional>
#include <memory>

#include "platform/main_loop.hpp"

namespace kelto::platform::gtk {

// A GLib timeout on the default main context, removed with the timer.
std::unique_ptr<Timer> make_gtk_timer(std::function<void()> on_fire);

}  // namespace kelto::platform::gtk
