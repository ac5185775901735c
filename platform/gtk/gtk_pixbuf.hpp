#pragma once
// Pixels of ours as a GdkPixbuf, for window icons, menu images and the About logo.
#include <gdk-pixbuf/gdk-pixbuf.h>

#include "platform/shared_pixels.hpp"
#include "runtime/rgba_image.hpp"

namespace kelto::platform::gtk {

// A new pixbuf holding a copy of `image`'s pixels; the caller owns the reference. Null for an
// image without pixels.
GdkPixbuf* make_pixbuf(const runtime::RgbaImage& image);

// A new pixbuf over `pixels` themselves, which it holds on to; no copy is made.
GdkPixbuf* make_shared_pixbuf(const SharedPixels& pixels);

}  // namespace kelto::platform::gtk
