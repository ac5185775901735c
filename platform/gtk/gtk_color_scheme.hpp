#pragma once
// The desktop's light or dark style, as the desktop portal publishes it (the
// org.freedesktop.appearance color-scheme setting), carried into the toolkit's dark preference:
// the menu bars, the dialogs and the pages' prefers-color-scheme then agree with the desktop,
// at start and as it switches. GTK 3 does not read the setting itself. Without a portal on the
// session bus the toolkit's own settings stand; a forced theme wins over the desktop.
#include <gio/gio.h>

#include <chrono>
#include <optional>

#include "platform/appearance.hpp"
#include "platform/gtk/glib_ptr.hpp"
#include "platform/gtk/main_thread_ref.hpp"

namespace kelto::platform::gtk {

class DesktopColorScheme {
  public:
    // Main thread, once GTK is up. Asks the portal at once without waiting for the answer.
    DesktopColorScheme();
    ~DesktopColorScheme();
    DesktopColorScheme(const DesktopColorScheme&) = delete;
    DesktopColorScheme& operator=(const DesktopColorScheme&) = delete;

    // Before the first window: waits at most `bound` for the portal's first answer, so that the
    // window and its page start in the desktop's style. A running portal has answered long
    // before; a portal the bus is still starting answers later and is followed then.
    void settle(std::chrono::milliseconds bound);

    // From now on the toolkit shows `theme`, whatever the desktop prefers. GTK keeps one dark
    // preference per process, so this holds for every window.
    void force(Theme theme);

  private:
    static void on_read(GObject* bus, GAsyncResult* result, gpointer self);
    static void on_setting_changed(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                   const gchar*, GVariant* parameters, gpointer link);
    void read();
    void follow(GVariant* value);
    static void set_prefer_dark(bool dark);

    MainThreadRef<GDBusConnection> bus_;
    guint subscription_ = 0;
    // The signal's way to this object, cut when it goes; owned and freed by the subscription.
    struct Link {
        DesktopColorScheme* scheme;
    };
    Link* link_ = nullptr;
    // The first read is answered on a context of its own, which settle() alone runs, so that
    // waiting for it runs nothing else of the program's.
    GlibPtr<GMainContext> first_read_context_;
    MainThreadRef<GCancellable> cancellable_;
    bool answer_pending_ = false;
    // The questions of the current read still to be answered.
    int reads_pending_ = 0;
    // The toolkit's own preference, before the desktop's was applied: what "no preference" means.
    bool toolkit_prefers_dark_ = false;
    bool forced_ = false;
    // A change announced by the portal is newer than any answer to the first read still to come.
    bool changed_ = false;
};

}  // namespace kelto::platform::gtk
