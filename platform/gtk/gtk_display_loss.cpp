#include "platform/gtk/gtk_display_loss.hpp"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>

#include <array>
#include <string>

#include "runtime/fatal.hpp"

namespace kelto::platform::gtk {
namespace {

// Xlib calls it on any failed read or write of the connection, wherever that happens; it must
// not return.
int on_x_io_error(Display* display) {
    // errno here is whatever the last failed call left (often EAGAIN): the display says more.
    const char* name = display != nullptr ? DisplayString(display) : nullptr;
    end_for_lost_display(std::string("X server ") + (name != nullptr ? name : "?"));
}

}  // namespace

void end_on_display_loss(GdkDisplay* display) {
    if (GDK_IS_X11_DISPLAY(display)) {
        XSetIOErrorHandler(on_x_io_error);
    }
}

bool is_display_loss_message(std::string_view domain, std::string_view message) {
    if (domain != "Gdk") {
        return false;
    }
    // GTK 3's Wayland event source and display flush.
    static constexpr std::array<std::string_view, 4> kWaylandLoss = {
        "Lost connection to Wayland compositor",
        "Error reading events from display",
        "Error flushing display",
        "dispatching to Wayland display",
    };
    for (const auto known : kWaylandLoss) {
        if (message.find(known) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

void end_for_lost_display(std::string_view detail) {
    std::string message = "the connection to the display was lost";
    if (!detail.empty()) {
        message += " (" + std::string(detail) + ")";
    }
    runtime::fatal(message);
}

}  // namespace kelto::platform::gtk
