#include "platform/gtk/gtk_single_instance.hpp"

#include <gtk/gtk.h>

#include "runtime/fatal.hpp"

namespace kelto::platform::gtk {
namespace {

// Whether the desktop session has a bus to ask. GIO would otherwise start a bus daemon of its
// own for the display (autolaunch), which outlives the program and unites unrelated starts.
bool session_bus_known() {
    if (const char* address = g_getenv("DBUS_SESSION_BUS_ADDRESS");
        address != nullptr && *address != '\0') {
        return true;
    }
    gchar* socket = g_build_filename(g_get_user_runtime_dir(), "bus", nullptr);
    const bool found = g_file_test(socket, G_FILE_TEST_EXISTS);
    g_free(socket);
    return found;
}

}  // namespace

SingleInstance::~SingleInstance() {
    if (application_ != nullptr) {
        // The registered object stays with the process: GIO gives a name up only at the end of
        // its own run loop, and warns when a registered application is freed before.
        g_signal_handlers_disconnect_by_data(application_, this);
    }
}

InstanceClaim SingleInstance::claim(const std::string& id, std::function<void()> on_reopen) {
    if (application_ != nullptr || !g_application_id_is_valid(id.c_str()) || !session_bus_known()) {
        return InstanceClaim::running;
    }
    // GTK's application object, for the start-up notice a launcher hands the second start: the
    // running instance then raises its window with the time of the user's request.
    GtkApplication* application = gtk_application_new(id.c_str(), G_APPLICATION_DEFAULT_FLAGS);
    GError* error = nullptr;
    if (!g_application_register(G_APPLICATION(application), nullptr, &error)) {
        // A bus that does not answer for the name: run alone, as without a bus.
        g_error_free(error);
        g_object_unref(application);
        return InstanceClaim::running;
    }
    if (g_application_get_is_remote(G_APPLICATION(application))) {
        g_application_activate(G_APPLICATION(application));
        // The request is sent without waiting for an answer: make sure it has left.
        if (GDBusConnection* bus = g_application_get_dbus_connection(G_APPLICATION(application))) {
            g_dbus_connection_flush_sync(bus, nullptr, nullptr);
        }
        application_ = application;
        return InstanceClaim::handed_over;
    }
    application_ = application;
    on_reopen_ = std::move(on_reopen);
    g_signal_connect(application_, "activate", G_CALLBACK(+[](GApplication*, gpointer self) {
                         auto* instance = static_cast<SingleInstance*>(self);
                         if (instance->on_reopen_) {
                             runtime::call_or_die(instance->on_reopen_);
                         }
                     }),
                     this);
    return InstanceClaim::running;
}

}  // namespace kelto::platform::gtk
