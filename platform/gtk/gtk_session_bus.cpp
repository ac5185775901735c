#include "platform/gtk/gtk_session_bus.hpp"

#include <glib.h>

#include <string_view>

namespace kelto::platform::gtk {
namespace {

constexpr const char* kAddressVariable = "DBUS_SESSION_BUS_ADDRESS";
// An address of no transport: GIO and libdbus refuse it at once, without trying to start a bus.
constexpr std::string_view kNoBus = "disabled:";

// The launcher that GIO looks for on PATH, and that libdbus tries at its build's own place
// first.
constexpr const char* kLauncher = "dbus-launch";
constexpr const char* kLauncherBuiltPlace = "/usr/bin/dbus-launch";

bool launcher_installed() {
    g_autofree gchar* found = g_find_program_in_path(kLauncher);
    return found != nullptr || g_file_test(kLauncherBuiltPlace, G_FILE_TEST_IS_EXECUTABLE);
}

}  // namespace

bool session_bus_known() {
    if (const char* address = g_getenv(kAddressVariable); address != nullptr && *address != '\0') {
        return address != kNoBus;
    }
    g_autofree gchar* socket = g_build_filename(g_get_user_runtime_dir(), "bus", nullptr);
    return g_file_test(socket, G_FILE_TEST_EXISTS);
}

void rule_out_hopeless_bus_autolaunch() {
    if (session_bus_known() || launcher_installed()) {
        return;
    }
    g_setenv(kAddressVariable, kNoBus.data(), TRUE);
}

}  // namespace kelto::platform::gtk
