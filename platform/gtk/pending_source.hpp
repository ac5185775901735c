#pragma once
// A main-loop source (an idle or a timeout) that is waiting to run: removed when its holder goes,
// or earlier by cancel(). Its callback calls ran() first, since GLib removes a source that
// answers G_SOURCE_REMOVE by itself.
#include <glib.h>

namespace kelto::platform::gtk {

class PendingSource {
  public:
    PendingSource() = default;
    ~PendingSource() { cancel(); }
    PendingSource(const PendingSource&) = delete;
    PendingSource& operator=(const PendingSource&) = delete;

    bool pending() const { return id_ != 0; }
    // Takes the id of a source just added; one still waiting is removed.
    void hold(guint id) {
        cancel();
        id_ = id;
    }
    void cancel() {
        if (id_ != 0) {
            g_source_remove(id_);
            id_ = 0;
        }
    }
    void ran() { id_ = 0; }

  private:
    guint id_ = 0;
};

}  // namespace kelto::platform::gtk
