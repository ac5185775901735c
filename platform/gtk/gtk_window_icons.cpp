#include "platform/gtk/gtk_window_icons.hpp"

#include <algorithm>

#include "platform/gtk/gtk_pixbuf.hpp"

namespace kelto::platform::gtk {
namespace {

// Up to a task bar's size; the window manager has a picture for every place it draws one at
// map time, and the larger ones follow a moment later.
constexpr int kLargestSmallIcon = 48;

bool is_small(GdkPixbuf* icon) {
    return gdk_pixbuf_get_width(icon) <= kLargestSmallIcon &&
           gdk_pixbuf_get_height(icon) <= kLargestSmallIcon;
}

}  // namespace

WindowIcons::WindowIcons(const std::optional<runtime::RgbaImage>& icon,
                         const std::vector<SharedPixels>& sizes) {
    if (icon) {
        if (auto pixbuf = MainThreadRef<GdkPixbuf>::adopt(make_pixbuf(*icon))) {
            icons_.push_back(std::move(pixbuf));
        }
    }
    for (const SharedPixels& size : sizes) {
        if (auto pixbuf = MainThreadRef<GdkPixbuf>::adopt(make_shared_pixbuf(size))) {
            icons_.push_back(std::move(pixbuf));
        }
    }
    // Nothing to add later when every picture is small.
    all_set_ =
        std::ranges::all_of(icons_, [](const auto& pixbuf) { return is_small(pixbuf.get()); });
}

void WindowIcons::set_small(GtkWindow* window) {
    set(window, true);
}

void WindowIcons::set_all_when_idle(GtkWindow* window) {
    if (all_set_ || idle_.pending()) {
        return;
    }
    window_ = window;
    idle_.hold(g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, on_idle, this, nullptr));
}

void WindowIcons::cancel() {
    idle_.cancel();
    window_ = nullptr;
}

gboolean WindowIcons::on_idle(gpointer self) {
    auto* icons = static_cast<WindowIcons*>(self);
    icons->idle_.ran();
    icons->all_set_ = true;
    icons->set(icons->window_, false);
    icons->window_ = nullptr;
    return G_SOURCE_REMOVE;
}

void WindowIcons::set(GtkWindow* window, bool small_only) const {
    // The list borrows the icons; the window takes references of its own.
    g_autoptr(GList) list = nullptr;
    for (const auto& icon : icons_) {
        if (!small_only || is_small(icon.get())) {
            list = g_list_append(list, icon.get());
        }
    }
    if (list != nullptr) {
        gtk_window_set_icon_list(window, list);
    }
}

}  // namespace kelto::platform::gtk
