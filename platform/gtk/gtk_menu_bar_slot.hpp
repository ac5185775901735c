#pragma once
// The menu bar at the top of a window's content and the shortcuts it brings. A new bar replaces
// the old one whole: its widgets, its menus (toplevels of their own), the closures of its items
// and its accelerator group all go with it, so a page that installs menu after menu leaves
// nothing behind.
#include <gtk/gtk.h>

#include <vector>

#include "platform/gtk/main_thread_ref.hpp"
#include "platform/menu.hpp"

namespace kelto::platform::gtk {

class MenuBarSlot {
  public:
    // `content` is a vertical box of `window`; the bar goes at its start.
    MenuBarSlot(GtkWindow* window, GtkBox* content);
    ~MenuBarSlot();
    MenuBarSlot(const MenuBarSlot&) = delete;
    MenuBarSlot& operator=(const MenuBarSlot&) = delete;

    // Shows a bar made from `entries` in place of the last one (none for no entries); answers
    // the new bar's natural height, 0 for none.
    int show(const std::vector<MenuEntry>& entries, MenuObserver& observer);

    GtkWidget* bar() const { return bar_; }
    GtkAccelGroup* accelerators() const { return accelerators_.get(); }

  private:
    void remove();

    // Borrowed from the window that holds this slot.
    GtkWindow* window_;
    GtkBox* content_;
    // Not owned: the box holds the bar, and the window's end may take it first (the pointer is
    // then cleared).
    GtkWidget* bar_ = nullptr;
    MainThreadRef<GtkAccelGroup> accelerators_;
};

}  // namespace kelto::platform::gtk
