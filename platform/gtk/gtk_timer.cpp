/*
 * A one-shot timer on a GLib timeout. start() queues the source, and fire() runs the callback on
 * the main loop and returns G_SOURCE_REMOVE, so each run needs a new start().
 */
#include "platform/gtk/gtk_timer.hpp"

#include <glib.h>

#include <algorithm>
#include <cstdint>

#include "platform/gtk/pending_source.hpp"
#include "runtime/fatal.hpp"

namespace kelto::platform::gtk {
namespace {

class GtkTimer final : public Timer {
  public:
    explicit GtkTimer(std::function<void()> on_fire) : on_fire_(std::move(on_fire)) {}

    void start(std::chrono::milliseconds delay) override {
        // A start while a timeout is pending changes nothing: the first deadline stands and is not
        // pushed back.
        if (source_.pending()) {
            return;
        }
        // A negative count would wrap to a huge guint, so -5 becomes 0.
        const auto milliseconds = static_cast<guint>(std::max<std::int64_t>(delay.count(), 0));
        source_.hold(g_timeout_add(milliseconds, &GtkTimer::fire, this));
    }

  private:
    static gboolean fire(gpointer self) {
        auto* timer = static_cast<GtkTimer*>(self);
        // Cleared first: the callback may start the timer again.
        timer->source_.ran();
        runtime::call_or_die(timer->on_fire_);
        return G_SOURCE_REMOVE;
    }

    std::function<void()> on_fire_;
    PendingSource source_;
};

}  // namespace

std::unique_ptr<Timer> make_gtk_timer(std::function<void()> on_fire) {
    return std::make_unique<GtkTimer>(std::move(on_fire));
}

}  // namespace kelto::platform::gtk
