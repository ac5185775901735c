#include "platform/gtk/gtk_timer.hpp"

#include <glib.h>

#include <algorithm>
#include <cstdint>

#include "runtime/fatal.hpp"

namespace kelto::platform::gtk {
namespace {

class GtkTimer final : public Timer {
  public:
    explicit GtkTimer(std::function<void()> on_fire) : on_fire_(std::move(on_fire)) {}
    ~GtkTimer() override {
        if (source_ != 0) {
            g_source_remove(source_);
        }
    }
    GtkTimer(const GtkTimer&) = delete;
    GtkTimer& operator=(const GtkTimer&) = delete;

    void start(std::chrono::milliseconds delay) override {
        if (source_ != 0) {
            return;
        }
        const auto milliseconds = static_cast<guint>(std::max<std::int64_t>(delay.count(), 0));
        source_ = g_timeout_add(milliseconds, &GtkTimer::fire, this);
    }

  private:
    static gboolean fire(gpointer self) {
        auto* timer = static_cast<GtkTimer*>(self);
        // Cleared first: the callback may start the timer again.
        timer->source_ = 0;
        runtime::call_or_die(timer->on_fire_);
        return G_SOURCE_REMOVE;
    }

    std::function<void()> on_fire_;
    guint source_ = 0;
};

}  // namespace

std::unique_ptr<Timer> make_gtk_timer(std::function<void()> on_fire) {
    return std::make_unique<GtkTimer>(std::move(on_fire));
}

}  // namespace kelto::platform::gtk
