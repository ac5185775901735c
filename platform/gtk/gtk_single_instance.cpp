#include "platform/gtk/gtk_single_instance.hpp"

#include <gtk/gtk.h>

#include "platform/gtk/gtk_session_bus.hpp"
#include "runtime/fatal.hpp"

namespace kelto::platform::gtk {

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
    g_autoptr(GtkApplication) application =
        gtk_application_new(id.c_str(), G_APPLICATION_DEFAULT_FLAGS);
    g_autoptr(GError) error = nullptr;
    if (!g_application_register(G_APPLICATION(application), nullptr, &error)) {
        // A bus that does not answer for the name: run alone, as without a bus.
        return InstanceClaim::running;
    }
    if (g_application_get_is_remote(G_APPLICATION(application))) {
        g_application_activate(G_APPLICATION(application));
        // The request is sent without waiting for an answer: make sure it has left.
        if (GDBusConnection* bus = g_application_get_dbus_connection(G_APPLICATION(application))) {
            g_dbus_connection_flush_sync(bus, nullptr, nullptr);
        }
        application_ = static_cast<GtkApplication*>(g_steal_pointer(&application));
        return InstanceClaim::handed_over;
    }
    application_ = static_cast<GtkApplication*>(g_steal_pointer(&application));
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
