#include "platform/gtk/gtk_session_bus.hpp"

#include <glib.h>

namespace kelto::platform::gtk {

bool session_bus_known() {
    if (const char* address = g_getenv("DBUS_SESSION_BUS_ADDRESS");
        address != nullptr && *address != '\0') {
        return true;
    }
    g_autofree gchar* socket = g_build_filename(g_get_user_runtime_dir(), "bus", nullptr);
    return g_file_test(socket, G_FILE_TEST_EXISTS);
}

}  // namespace kelto::platform::gtk
