/*
 * Builds GTK menus from trees of MenuEntry, either as a bar with shortcuts or as a popup without
 * them. Builder walks the entries recursively, and an entry that can be chosen gets its own
 * EntryAction, bound to the item's activate signal. When that fires, on_activate reads the record
 * and either tells the observer or carries out the action on the window. Window and observer are
 * borrowed, so both must outlive the widgets.
 */
#include "platform/gtk/gtk_menu_bar.hpp"

#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/gtk/callback_data.hpp"
#include "platform/gtk/gtk_menu_actions.hpp"
#include "platform/gtk/gtk_menu_icons.hpp"
#include "platform/gtk/gtk_menu_roles.hpp"
#include "runtime/fatal.hpp"

namespace kelto::platform::gtk {
namespace {

// What one entry's widget needs when it is chosen; freed with the widget.
struct EntryAction {
    MenuAction action;
    std::uint64_t handle;
    // Borrowed: the window's menus go before the window does.
    GtkWindow* window;
    MenuObserver* observer;
    // A copy, because the entries passed to the builder may be gone by the time the item is
    // chosen.
    std::optional<AboutInfo> about;
};

void on_activate(GtkMenuItem*, gpointer data) {
    const auto* entry = static_cast<const EntryAction*>(data);
    // GLib's C frames lie beneath this handler, and an exception from the observer or an action
    // must not unwind through them.
    runtime::call_or_die([entry] {
        switch (entry->action) {
            case MenuAction::raise_event:
                entry->observer->on_menu_activated(entry->handle);
                break;
            case MenuAction::quit:
                entry->observer->on_quit_requested();
                break;
            default:
                perform_menu_action(entry->action, entry->window,
                                    entry->about ? &*entry->about : nullptr);
                break;
        }
    });
}

// Tries the exact names first, then function keys, then single characters. The result is 0 for a
// key it does not know, which add_accelerator takes as no shortcut.
guint keyval_for(std::string_view key) {
    static constexpr std::array<std::pair<std::string_view, guint>, 17> kNamed{{
        {"Space", GDK_KEY_space},
        {"Tab", GDK_KEY_Tab},
        {"Enter", GDK_KEY_Return},
        {"Escape", GDK_KEY_Escape},
        {"Backspace", GDK_KEY_BackSpace},
        {"Delete", GDK_KEY_Delete},
        {"Insert", GDK_KEY_Insert},
        {"Home", GDK_KEY_Home},
        {"End", GDK_KEY_End},
        {"PageUp", GDK_KEY_Page_Up},
        {"PageDown", GDK_KEY_Page_Down},
        {"Up", GDK_KEY_Up},
        {"Down", GDK_KEY_Down},
        {"Left", GDK_KEY_Left},
        {"Right", GDK_KEY_Right},
        {"Plus", GDK_KEY_plus},
        {"Minus", GDK_KEY_minus},
    }};
    for (const auto& [name, keyval] : kNamed) {
        if (name == key) {
            return keyval;
        }
    }
    // The length test leaves a lone F to the letter case below. F5 parses as 5 and gives
    // GDK_KEY_F1 + 4, which works because the function keyvals are consecutive; F25 is out of
    // range and ends as 0.
    if (key.size() >= 2 && key.front() == 'F') {
        const int number = std::atoi(std::string(key.substr(1)).c_str());
        if (number >= 1 && number <= 24) {
            return GDK_KEY_F1 + static_cast<guint>(number - 1);
        }
    }
    // One byte means ASCII here: a letter such as é takes two bytes in UTF-8 and falls through to
    // 0.
    if (key.size() == 1) {
        // Letters are matched in lower case; Shift is a modifier of its own.
        return gdk_unicode_to_keyval(static_cast<unsigned char>(g_ascii_tolower(key.front())));
    }
    return 0;
}

void add_accelerator(GtkWidget* item, const MenuAccelerator& accelerator, GtkAccelGroup* group) {
    const guint keyval = keyval_for(accelerator.key);
    // The item is still usable without its shortcut. Popup menus pass no group and so end here.
    if (keyval == 0 || group == nullptr) {
        return;
    }
    int modifiers = 0;
    if (accelerator.control) {
        modifiers |= GDK_CONTROL_MASK;
    }
    if (accelerator.shift) {
        modifiers |= GDK_SHIFT_MASK;
    }
    if (accelerator.alt) {
        modifiers |= GDK_MOD1_MASK;
    }
    if (accelerator.super) {
        modifiers |= GDK_SUPER_MASK;
    }
    // Bound to the activate signal, the shortcut runs the same handler as a click. Control, Shift
    // and S give the mask 4 | 1 = 5 with the keyval of lower-case s. GTK_ACCEL_VISIBLE lets the
    // label show it.
    gtk_widget_add_accelerator(item, "activate", group, keyval,
                               static_cast<GdkModifierType>(modifiers), GTK_ACCEL_VISIBLE);
}

// Null means that there is no picture to show, as with an empty icon name, and the caller then
// builds a text-only item.
GtkWidget* make_image(const MenuIcon& icon) {
    if (const auto* named = std::get_if<NamedIcon>(&icon)) {
        return named->name.empty()
                   ? nullptr
                   : gtk_image_new_from_icon_name(named->name.c_str(), GTK_ICON_SIZE_MENU);
    }
    // Menu-sized, whatever size the pixels come in.
    int size = 16;
    // Overwrites size with the toolkit's menu size; the 16 stands if the lookup fails.
    gtk_icon_size_lookup(GTK_ICON_SIZE_MENU, &size, nullptr);
    GdkPixbuf* pixbuf = menu_icon_pixbuf(std::get<SharedPixels>(icon), size);
    return pixbuf == nullptr ? nullptr : gtk_image_new_from_pixbuf(pixbuf);
}

// A plain item whose label shows its shortcut, with an image in front when there is one.
GtkWidget* make_labelled_item(const MenuEntry& entry) {
    GtkWidget* item =
        entry.type == MenuEntry::Type::check ? gtk_check_menu_item_new() : gtk_menu_item_new();
    GtkWidget* label = gtk_accel_label_new(entry.label.c_str());
    gtk_label_set_xalign(GTK_LABEL(label), 0.0F);
    // The label follows the item's accelerators, so a shortcut added later by add_accelerator
    // appears without touching the label again.
    gtk_accel_label_set_accel_widget(GTK_ACCEL_LABEL(label), item);
    GtkWidget* image = entry.icon ? make_image(*entry.icon) : nullptr;
    if (image == nullptr) {
        gtk_container_add(GTK_CONTAINER(item), label);
        return item;
    }
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
    gtk_box_pack_start(GTK_BOX(box), image, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(box), label, TRUE, TRUE, 0);
    gtk_container_add(GTK_CONTAINER(item), box);
    return item;
}

// Needed only while the tree is built: the signal handlers get copies of its pointers in
// EntryAction, not the builder itself.
class Builder {
  public:
    Builder(GtkWindow* window, GtkAccelGroup* accelerators, MenuObserver& observer)
        : window_(window), accelerators_(accelerators), observer_(observer) {}

    void fill(GtkMenuShell* shell, const std::vector<MenuEntry>& entries) {
        for (const auto& entry : entries) {
            gtk_menu_shell_append(shell, make(entry));
        }
    }

  private:
    // The widget comes back with a floating reference, which the menu shell takes over when fill
    // appends it.
    GtkWidget* make(const MenuEntry& entry) {
        if (entry.type == MenuEntry::Type::separator) {
            return gtk_separator_menu_item_new();
        }
        GtkWidget* item = make_labelled_item(entry);
        gtk_widget_set_sensitive(item, entry.enabled);
        // A services entry is built as a submenu whatever its type says, so it takes this path
        // even without children.
        if (entry.type == MenuEntry::Type::submenu || entry.action == MenuAction::services) {
            GtkWidget* menu = gtk_menu_new();
            gtk_menu_set_accel_group(GTK_MENU(menu), accelerators_);
            // Nested entries go through the same builder and so share the window, the shortcut
            // group and the observer at any depth.
            fill(GTK_MENU_SHELL(menu), entry.children);
            gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), menu);
            apply_role(entry.role, GTK_MENU_ITEM(item));
            if (entry.action == MenuAction::services) {
                // No services menu on this desktop: the entry stays, empty and inactive.
                gtk_widget_set_sensitive(item, FALSE);
            }
            // Leaves before a handler is connected, so opening a submenu tells the observer
            // nothing. An accelerator on such an entry is ignored too.
            return item;
        }
        // Comes after the general enabled setting and overrides it, so the entry is inactive even
        // when it is marked as enabled.
        if (entry.action == MenuAction::hide_others) {
            // Other applications' windows are not ours to hide here.
            gtk_widget_set_sensitive(item, FALSE);
        }
        if (entry.type == MenuEntry::Type::check) {
            // Before the handler is connected: setting the mark activates the item.
            gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(item), entry.checked);
        }
        if (entry.accelerator) {
            add_accelerator(item, *entry.accelerator, accelerators_);
        }
        auto action = std::make_unique<EntryAction>(
            EntryAction{entry.action, entry.handle, window_, &observer_, entry.about});
        // The record belongs to the signal closure from here on and is released through its
        // destroy callback, not by this function.
        g_signal_connect_data(item, "activate", G_CALLBACK(on_activate),
                              hand_over(std::move(action)), destroy_closure_data<EntryAction>,
                              GConnectFlags{});
        return item;
    }

    // Borrowed for the build.
    GtkWindow* window_;
    GtkAccelGroup* accelerators_;
    MenuObserver& observer_;
};

}  // namespace

// The group is filled but not attached to the window here; its shortcuts work once it has been
// added to the window. The bar and its items are returned hidden, as GTK 3 creates them, so the
// caller has to show them all.
GtkWidget* build_menu_bar(const std::vector<MenuEntry>& entries, GtkWindow* window,
                          GtkAccelGroup* accelerators, MenuObserver& observer) {
    GtkWidget* bar = gtk_menu_bar_new();
    Builder(window, accelerators, observer).fill(GTK_MENU_SHELL(bar), entries);
    return bar;
}

GtkWidget* build_popup_menu(const std::vector<MenuEntry>& entries, GtkWindow* window,
                            MenuObserver& observer) {
    GtkWidget* menu = gtk_menu_new();
    // With a null group, add_accelerator returns early: popup entries neither react to their
    // shortcuts nor display them.
    Builder(window, nullptr, observer).fill(GTK_MENU_SHELL(menu), entries);
    return menu;
}

}  // namespace kelto::platform::gtk
