/*
 * Carries out the system actions of menu entries with GTK and WebKit calls. perform_menu_action
 * picks the call: editing commands go through edit to the focused web view, window states are
 * changed on the given window, and hiding or showing visits the application's windows through
 * for_each_app_window. The about dialog is the only state kept from one call to the next, so that
 * a second request finds the one already open.
 */
#include "platform/gtk/gtk_menu_actions.hpp"

#include <webkit2/webkit2.h>

#include <string>
#include <vector>

#include "platform/gtk/gtk_pixbuf.hpp"
#include "platform/gtk/gtk_window.hpp"

namespace kelto::platform::gtk {
namespace {

void edit(GtkWindow* window, const char* command) {
    // The focused web view acts, as the first responder would; with the focus elsewhere
    // nothing happens.
    GtkWidget* focus = gtk_window_get_focus(window);
    if (focus != nullptr && WEBKIT_IS_WEB_VIEW(focus)) {
        webkit_web_view_execute_editing_command(WEBKIT_WEB_VIEW(focus), command);
    }
}

// The GDK window exists only once the widget is realized; before that no state counts as set, so a
// fullscreen toggle then asks for fullscreen.
bool has_state(GtkWindow* window, GdkWindowState state) {
    GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(window));
    return native != nullptr && (gdk_window_get_state(native) & state) != 0;
}

// Null while no dialog is open. It holds no reference; the dialog's destroy handler clears it.
GtkWidget* open_about_dialog = nullptr;

// While a dialog is open, a further call only raises it: the new parent and details are ignored,
// even when they differ from those it was built with.
void show_about(GtkWindow* parent, const AboutInfo* about) {
    if (open_about_dialog != nullptr) {
        gtk_window_present(GTK_WINDOW(open_about_dialog));
        return;
    }
    GtkWidget* widget = gtk_about_dialog_new();
    GtkAboutDialog* dialog = GTK_ABOUT_DIALOG(widget);
    gtk_window_set_transient_for(GTK_WINDOW(widget), parent);
    // Closing the parent takes the dialog along, and the destroy handler below then clears the
    // pointer as well.
    gtk_window_set_destroy_with_parent(GTK_WINDOW(widget), TRUE);
    if (about != nullptr) {
        if (about->name) {
            gtk_about_dialog_set_program_name(dialog, about->name->c_str());
        }
        if (about->version) {
            // Version "2.1.0" with short version "2.1" reads "2.1.0 (2.1)"; a short version alone
            // is shown without brackets.
            std::string version = *about->version;
            if (about->short_version) {
                version += " (" + *about->short_version + ")";
            }
            gtk_about_dialog_set_version(dialog, version.c_str());
        } else if (about->short_version) {
            gtk_about_dialog_set_version(dialog, about->short_version->c_str());
        }
        if (about->copyright) {
            gtk_about_dialog_set_copyright(dialog, about->copyright->c_str());
        }
        std::string comments = about->comments.value_or("");
        if (about->credits) {
            // The credits join the comments as one text, with a blank line between them only when
            // there are comments to separate.
            comments += (comments.empty() ? "" : "\n\n") + *about->credits;
        }
        if (!comments.empty()) {
            gtk_about_dialog_set_comments(dialog, comments.c_str());
        }
        if (about->license) {
            gtk_about_dialog_set_license(dialog, about->license->c_str());
            gtk_about_dialog_set_wrap_license(dialog, TRUE);
        }
        if (about->website) {
            gtk_about_dialog_set_website(dialog, about->website->c_str());
            // The label stands in for the address of the link, so it is looked at only when there
            // is a website.
            if (about->website_label) {
                gtk_about_dialog_set_website_label(dialog, about->website_label->c_str());
            }
        }
        if (!about->authors.empty()) {
            std::vector<const char*> authors;
            // GTK expects a null-terminated array, hence one slot more than there are authors. The
            // pointers borrow from about->authors, which is enough because the setter copies the
            // strings.
            authors.reserve(about->authors.size() + 1);
            for (const auto& author : about->authors) {
                authors.push_back(author.c_str());
            }
            authors.push_back(nullptr);
            gtk_about_dialog_set_authors(dialog, authors.data());
        }
    }
    // Without an icon of its own the dialog shows the window's.
    g_autoptr(GdkPixbuf) logo =
        about != nullptr && about->icon ? make_pixbuf(*about->icon) : nullptr;
    if (logo == nullptr && gtk_window_get_icon(parent) != nullptr) {
        // The window keeps its own reference to the icon; the extra one taken here is what the
        // automatic pointer gives back at the end.
        logo = GDK_PIXBUF(g_object_ref(gtk_window_get_icon(parent)));
    }
    if (logo != nullptr) {
        gtk_about_dialog_set_logo(dialog, logo);
    }
    // Any response, the close button's included, destroys the dialog: the handler's first argument
    // is the dialog itself.
    g_signal_connect(widget, "response", G_CALLBACK(gtk_widget_destroy), nullptr);
    g_signal_connect(widget, "destroy",
                     G_CALLBACK(+[](GtkWidget*, gpointer) { open_about_dialog = nullptr; }),
                     nullptr);
    open_about_dialog = widget;
    gtk_window_present(GTK_WINDOW(widget));
}

}  // namespace

// The list covers every toplevel of the process, dialogs included, so those that from_widget does
// not recognise are skipped. It holds no references to the windows, so visit must not destroy any
// of them.
void for_each_app_window(void (*visit)(GtkWindow*)) {
    g_autoptr(GList) toplevels = gtk_window_list_toplevels();
    for (GList* node = toplevels; node != nullptr; node = node->next) {
        auto* window = GTK_WINDOW(node->data);
        if (GtkAppWindow::from_widget(GTK_WIDGET(window)) != nullptr) {
            visit(window);
        }
    }
}

void perform_menu_action(MenuAction action, GtkWindow* window, const AboutInfo* about) {
    switch (action) {
        case MenuAction::copy:
            edit(window, WEBKIT_EDITING_COMMAND_COPY);
            break;
        case MenuAction::cut:
            edit(window, WEBKIT_EDITING_COMMAND_CUT);
            break;
        case MenuAction::paste:
            edit(window, WEBKIT_EDITING_COMMAND_PASTE);
            break;
        case MenuAction::select_all:
            edit(window, WEBKIT_EDITING_COMMAND_SELECT_ALL);
            break;
        case MenuAction::undo:
            edit(window, WEBKIT_EDITING_COMMAND_UNDO);
            break;
        case MenuAction::redo:
            edit(window, WEBKIT_EDITING_COMMAND_REDO);
            break;
        case MenuAction::minimize:
            gtk_window_iconify(window);
            break;
        case MenuAction::zoom:
            // Zoom is a toggle: a maximized window goes back to its former size.
            if (gtk_window_is_maximized(window)) {
                gtk_window_unmaximize(window);
            } else {
                gtk_window_maximize(window);
            }
            break;
        case MenuAction::fullscreen:
            if (has_state(window, GDK_WINDOW_STATE_FULLSCREEN)) {
                gtk_window_unfullscreen(window);
            } else {
                gtk_window_fullscreen(window);
            }
            break;
        case MenuAction::hide:
            // Hidden windows could not be brought back without a dock: minimize them instead.
            for_each_app_window([](GtkWindow* each) { gtk_window_iconify(each); });
            break;
        case MenuAction::show_all:
        case MenuAction::bring_all_to_front:
            // Undoes the minimizing done by hide, then raises each window in turn.
            for_each_app_window([](GtkWindow* each) {
                gtk_window_deiconify(each);
                gtk_window_present(each);
            });
            break;
        case MenuAction::close_window:
            // The same request as the window manager's close button.
            gtk_window_close(window);
            break;
        case MenuAction::about:
            show_about(window, about);
            break;
        // Nothing to do here: the menu bar reports quit and raise_event to its observer, and makes
        // the entries for the other two inactive.
        case MenuAction::hide_others:
        case MenuAction::services:
        case MenuAction::quit:
        case MenuAction::raise_event:
            break;
    }
}

}  // namespace kelto::platform::gtk
