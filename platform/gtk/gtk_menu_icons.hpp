#pragma once
// Menu-sized pixbufs of page images, one per image however many entries show it and however
// often the menus are built again. Main thread only.
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstddef>

#include "platform/shared_pixels.hpp"

namespace kelto::platform::gtk {

// The image scaled to `size` x `size`, borrowed: a widget that shows it takes its own reference.
// Null for an image without pixels. The cache lets go of an image's pixbuf once the image is gone.
GdkPixbuf* menu_icon_pixbuf(const SharedPixels& image, int size);

// How many images the cache holds pixbufs of (for tests).
std::size_t menu_icon_cache_size();

}  // namespace kelto::platform::gtk
