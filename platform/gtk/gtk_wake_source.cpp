/*
 * Turns any number of signals into one run of a callback on the default main context. signal()
 * sets an atomic flag that the GLib source polls through its prepare and check functions; dispatch
 * clears the flag and runs the callback.
 */
#include "platform/gtk/gtk_wake_source.hpp"

#include <glib.h>

#include <atomic>

#include "platform/gtk/glib_ptr.hpp"
#include "runtime/fatal.hpp"

namespace kelto::platform::gtk {
namespace {

// GLib allocates this by the size passed to g_source_new and knows only the GSource, so base must
// stay first for the casts to hold. The two pointers lead into the owning GtkWakeSource.
struct WakeGSource {
    GSource base;
    std::atomic<bool>* pending;
    std::function<void()>* on_wake;
};

gboolean wake_prepare(GSource* source, gint* timeout) {
    *timeout = -1;
    return reinterpret_cast<WakeGSource*>(source)->pending->load();
}

gboolean wake_check(GSource* source) {
    return reinterpret_cast<WakeGSource*>(source)->pending->load();
}

gboolean wake_dispatch(GSource* source, GSourceFunc, gpointer) {
    auto* wake = reinterpret_cast<WakeGSource*>(source);
    // Cleared before the callback: a signal that comes while it runs sets the flag again and gets
    // another dispatch, where clearing afterwards would lose it.
    wake->pending->store(false);
    runtime::call_or_die(*wake->on_wake);
    return G_SOURCE_CONTINUE;
}

GSourceFuncs wake_funcs = {wake_prepare, wake_check, wake_dispatch, nullptr, nullptr, nullptr};

class GtkWakeSource final : public WakeSource {
  public:
    explicit GtkWakeSource(std::function<void()> on_wake) : on_wake_(std::move(on_wake)) {
        source_ = GlibPtr<GSource>(g_source_new(&wake_funcs, sizeof(WakeGSource)));
        auto* wake = reinterpret_cast<WakeGSource*>(source_.get());
        wake->pending = &pending_;
        wake->on_wake = &on_wake_;
        g_source_set_name(source_.get(), "kelto-posted-tasks");
        g_source_attach(source_.get(), nullptr);
    }
    // The context holds its own reference to an attached source, so dropping ours would not stop
    // it. Destroying detaches it before the members it points to go.
    ~GtkWakeSource() override { g_source_destroy(source_.get()); }
    GtkWakeSource(const GtkWakeSource&) = delete;
    GtkWakeSource& operator=(const GtkWakeSource&) = delete;

    // Only the first signal after a dispatch wakes the loop: until the source is dispatched its
    // check sees the flag at every turn, so a flood of posts costs one wake-up, not one each.
    void signal() override {
        if (!pending_.exchange(true)) {
            g_main_context_wakeup(nullptr);
        }
    }

  private:
    std::atomic<bool> pending_{false};
    std::function<void()> on_wake_;
    GlibPtr<GSource> source_;
};

}  // namespace

std::unique_ptr<WakeSource> make_gtk_wake_source(std::function<void()> on_wake) {
    return std::make_unique<GtkWakeSource>(std::move(on_wake));
}

}  // namespace kelto::platform::gtk
