#include "tests/e2e/test_host/console_messages.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace kelto::test {
namespace {

// The web views are found in the widget tree, the one place the test host can reach them from
// without a seam in the product. Despite its name, the setting has WebKit log to standard error.
void enable_in(GtkWidget* widget, gpointer /*unused*/) {
    if (WEBKIT_IS_WEB_VIEW(widget)) {
        webkit_settings_set_enable_write_console_messages_to_stdout(
            webkit_web_view_get_settings(WEBKIT_WEB_VIEW(widget)), TRUE);
        return;
    }
    if (GTK_IS_CONTAINER(widget)) {
        gtk_container_forall(GTK_CONTAINER(widget), enable_in, nullptr);
    }
}

}  // namespace

void write_console_messages() {
    g_autoptr(GList) windows = gtk_window_list_toplevels();
    for (GList* item = windows; item != nullptr; item = item->next) {
        enable_in(GTK_WIDGET(item->data), nullptr);
    }
}

}  // namespace kelto::test
