#pragma once
// Pixels of ours as a GdkPixbuf, for window icons, menu images and the About logo.
#include <gdk-pixbuf/gdk-pixbuf.h>

#include "runtime/rgba_image.hpp"

namespace kelto::platform::gtk {

// A new pixbuf holding a copy of `image`'s pixels; the caller owns the reference. Null for an
// image without pixels.
GdkPixbuf* make_pixbuf(const runtime::RgbaImage& image);

}  // namespace kelto::platform::gtk
