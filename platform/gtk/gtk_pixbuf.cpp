/*
 * Wraps RGBA pixels as pixbufs, one function over a copy and the other over the shared buffer.
 * Both pass rows without padding at four bytes a pixel, so a 16-pixel-wide image has a stride of
 * 64.
 */
#include "platform/gtk/gtk_pixbuf.hpp"

#include <memory>

#include "platform/gtk/callback_data.hpp"

namespace kelto::platform::gtk {

GdkPixbuf* make_pixbuf(const runtime::RgbaImage& image) {
    if (image.width() == 0 || image.height() == 0) {
        return nullptr;
    }
    g_autoptr(GBytes) bytes = g_bytes_new(image.rgba().data(), image.rgba().size());
    return gdk_pixbuf_new_from_bytes(
        bytes, GDK_COLORSPACE_RGB, TRUE, 8, static_cast<int>(image.width()),
        static_cast<int>(image.height()), static_cast<int>(image.width() * 4));
}

GdkPixbuf* make_shared_pixbuf(const SharedPixels& pixels) {
    if (!pixels || pixels->width() == 0 || pixels->height() == 0) {
        return nullptr;
    }
    const auto& rgba = pixels->rgba();
    // The bytes point straight into the shared buffer, so a heap-held SharedPixels travels with
    // them as the free function's data.
    g_autoptr(GBytes) bytes =
        g_bytes_new_with_free_func(rgba.data(), rgba.size(), destroy_data<SharedPixels>,
                                   hand_over(std::make_unique<SharedPixels>(pixels)));
    return gdk_pixbuf_new_from_bytes(
        bytes, GDK_COLORSPACE_RGB, TRUE, 8, static_cast<int>(pixels->width()),
        static_cast<int>(pixels->height()), static_cast<int>(pixels->width() * 4));
}

}  // namespace kelto::platform::gtk
