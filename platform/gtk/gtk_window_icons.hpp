#pragma once
// A window's icon in every size it comes in, set in two steps. The window manager reads the whole
// icon property as it takes a new window under management, and the large pictures are nearly all
// of its bytes (the 256-pixel one alone is 256 KiB): those a task bar draws go before the window
// is mapped, the window switcher's large ones once it is on the screen.
#include <gtk/gtk.h>

#include <optional>
#include <vector>

#include "platform/gtk/main_thread_ref.hpp"
#include "platform/gtk/pending_source.hpp"
#include "platform/shared_pixels.hpp"
#include "runtime/rgba_image.hpp"

namespace kelto::platform::gtk {

class WindowIcons {
  public:
    // `icon` first, then `sizes` in their order; the pixbufs share the pixels of `sizes`.
    WindowIcons(const std::optional<runtime::RgbaImage>& icon,
                const std::vector<SharedPixels>& sizes);
    WindowIcons(const WindowIcons&) = delete;
    WindowIcons& operator=(const WindowIcons&) = delete;

    // Before the window is realized: the small pictures.
    void set_small(GtkWindow* window);
    // Once the window is mapped: all of them, when the main loop is idle, so that the window's
    // first frame is drawn first. Only the first call does anything.
    void set_all_when_idle(GtkWindow* window);
    // The window is going: nothing more is set.
    void cancel();

  private:
    static gboolean on_idle(gpointer self);
    void set(GtkWindow* window, bool small_only) const;

    std::vector<MainThreadRef<GdkPixbuf>> icons_;
    // Borrowed while the idle is pending: cancel() comes before the window goes.
    GtkWindow* window_ = nullptr;
    PendingSource idle_;
    bool all_set_ = false;
};

}  // namespace kelto::platform::gtk
