// A new window fitted to the work area of the monitor it opens on.
#include <algorithm>
#include <utility>

#include "platform/geometry.hpp"
#include "platform/gtk/gtk_monitors.hpp"
#include "platform/gtk/gtk_window.hpp"

namespace kelto::platform::gtk {

void GtkAppWindow::fit_to_work_area(const std::optional<LogicalPosition>& position) {
    opening_work_area_ = opening_work_area(gtk_widget_get_display(window_), position);
    if (!opening_work_area_) {
        return;
    }
    // The frame is the window manager's and unknown until it has framed the window.
    int width = 0;
    int height = 0;
    gtk_window_get_default_size(GTK_WINDOW(window_), &width, &height);
    fit_client_area(width, height, opening_work_area_->width, opening_work_area_->height);
}

void GtkAppWindow::fit_frame_to_work_area() {
    const auto work = std::exchange(opening_work_area_, std::nullopt);
    GdkWindow* native = gtk_widget_get_window(window_);
    if (!work || native == nullptr) {
        return;
    }
    int width = 0;
    int height = 0;
    gtk_window_get_size(GTK_WINDOW(window_), &width, &height);
    const GdkRectangle frame = frame_extents(native);
    fit_client_area(width, height, work->width - (frame.width - width),
                    work->height - (frame.height - height));
}

void GtkAppWindow::fit_client_area(int width, int height, int room_width, int room_height) {
    // Never to nothing, however little room there is: the menu bar and a line of page stay.
    const int fitted_width = std::min(width, std::max(room_width, 1));
    const int fitted_height = std::min(height, std::max(room_height, menu_bar_height_ + 1));
    if (fitted_width >= width && fitted_height >= height) {
        return;
    }
    if (min_content_size_) {
        min_content_size_->width = std::min<double>(min_content_size_->width, fitted_width);
        min_content_size_->height =
            std::min<double>(min_content_size_->height, fitted_height - menu_bar_height_);
        apply_size_limits();
    }
    GtkWindow* window = GTK_WINDOW(window_);
    if (gtk_widget_get_realized(window_)) {
        gtk_window_resize(window, fitted_width, fitted_height);
    } else {
        gtk_window_set_default_size(window, fitted_width, fitted_height);
    }
}

}  // namespace kelto::platform::gtk
