#include "platform/gtk/gtk_application_name.hpp"

#include <gtk/gtk-a11y.h>
#include <gtk/gtk.h>

namespace kelto::platform::gtk {
namespace {

const gchar* application_accessible_name(AtkObject*) {
    return g_get_application_name();
}

}  // namespace

void set_application_display_name(const std::string& name) {
    if (name.empty()) {
        return;
    }
    g_set_application_name(name.c_str());
    // GTK's accessible for the application, the root that screen readers name the application
    // by, answers with the program name; that has to stay the identifier, which the desktop
    // entry matches windows by. Its name is made the application name instead. The class
    // reference is kept: the root lives as long as the process.
    auto* root_class = static_cast<AtkObjectClass*>(g_type_class_ref(GTK_TYPE_TOPLEVEL_ACCESSIBLE));
    root_class->get_name = application_accessible_name;
}

}  // namespace kelto::platform::gtk
