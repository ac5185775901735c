/*
 * Starts a name lookup in the background, with a callback that finishes it and frees what came
 * back.
 */
#include "platform/gtk/gtk_resolve_ahead.hpp"

#include <gio/gio.h>

namespace kelto::platform::gtk {
namespace {

// A failed lookup gives a null list and its error is ignored.
void drop_addresses(GObject* resolver, GAsyncResult* result, gpointer) {
    GList* addresses = g_resolver_lookup_by_name_finish(G_RESOLVER(resolver), result, nullptr);
    g_resolver_free_addresses(addresses);
}

}  // namespace

void resolve_ahead(const std::string& host) {
    g_autoptr(GResolver) resolver = g_resolver_get_default();
    g_resolver_lookup_by_name_async(resolver, host.c_str(), nullptr, drop_addresses, nullptr);
}

}  // namespace kelto::platform::gtk
