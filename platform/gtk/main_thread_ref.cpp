#include "platform/gtk/main_thread_ref.hpp"

#include "runtime/main_thread.hpp"

namespace kelto::platform::gtk {

void unref_on_main_thread(gpointer object) {
    if (runtime::is_process_main_thread()) {
        g_object_unref(object);
        return;
    }
    // Attaching a source to the main context is safe from any thread.
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer doomed) -> gboolean {
            g_object_unref(doomed);
            return G_SOURCE_REMOVE;
        },
        object, nullptr);
}

}  // namespace kelto::platform::gtk
