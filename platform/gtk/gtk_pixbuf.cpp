/*
 * Wraps RGBA pixels in a pixbuf, through a reference-counted byte block.
 */
#include "platform/gtk/gtk_pixbuf.hpp"

namespace kelto::platform::gtk {

GdkPixbuf* make_pixbuf(const runtime::RgbaImage& image) {
    if (image.width() == 0 || image.height() == 0) {
        return nullptr;
    }
    g_autoptr(GBytes) bytes = g_bytes_new(image.rgba().data(), image.rgba().size());
    // Rows are tightly packed: 16 pixels wide means a 64-byte stride.
    return gdk_pixbuf_new_from_bytes(
        bytes, GDK_COLORSPACE_RGB, TRUE, 8, static_cast<int>(image.width()),
        static_cast<int>(image.height()), static_cast<int>(image.width() * 4));
}

}  // namespace kelto::platform::gtk
