/*
 * Keeps scaled menu icons, so that rebuilding a menu does not convert and scale the same pixels
 * again. The cache holds images weakly and never keeps one alive, but it owns the pixbufs it
 * returns.
 */
#include "platform/gtk/gtk_menu_icons.hpp"

#include <algorithm>
#include <map>
#include <memory>

#include "platform/gtk/gtk_pixbuf.hpp"
#include "platform/gtk/main_thread_ref.hpp"

namespace kelto::platform::gtk {
namespace {

struct CachedIcon {
    std::weak_ptr<const runtime::RgbaImage> image;
    // One size is kept per image; asking for another replaces the entry.
    int size = 0;
    MainThreadRef<GdkPixbuf> pixbuf;
};

struct IconCache {
    // By the image's address; the weak reference tells a later image at the same address apart.
    std::map<const runtime::RgbaImage*, CachedIcon> entries;
    // Entries of released images are swept once the cache has doubled since the last sweep.
    std::size_t sweep_at = 64;
};

IconCache& cache() {
    static IconCache icons;
    return icons;
}

MainThreadRef<GdkPixbuf> scaled(const runtime::RgbaImage& image, int size) {
    auto full = MainThreadRef<GdkPixbuf>::adopt(make_pixbuf(image));
    if (!full) {
        return {};
    }
    // The result is always square: 64 by 32 pixels at size 16 become 16 by 16.
    return MainThreadRef<GdkPixbuf>::adopt(
        gdk_pixbuf_scale_simple(full.get(), size, size, GDK_INTERP_BILINEAR));
}

}  // namespace

// The returned pixbuf is borrowed and lasts until its entry is replaced or swept, so a caller that
// keeps it needs its own reference.
GdkPixbuf* menu_icon_pixbuf(const SharedPixels& image, int size) {
    if (!image) {
        return nullptr;
    }
    auto& icons = cache();
    auto found = icons.entries.find(image.get());
    if (found != icons.entries.end() && found->second.image.lock() == image &&
        found->second.size == size) {
        return found->second.pixbuf.get();
    }
    if (icons.entries.size() >= icons.sweep_at) {
        std::erase_if(icons.entries,
                      [](const auto& entry) { return entry.second.image.expired(); });
        // With 50 entries left the next sweep comes at 100; with 20 left, at 64.
        icons.sweep_at = std::max<std::size_t>(64, icons.entries.size() * 2);
    }
    auto& entry = icons.entries[image.get()];
    entry = CachedIcon{.image = image, .size = size, .pixbuf = scaled(*image, size)};
    return entry.pixbuf.get();
}

std::size_t menu_icon_cache_size() {
    return cache().entries.size();
}

}  // namespace kelto::platform::gtk
