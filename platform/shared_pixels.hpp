#pragma once
// Pixels that never change once made, shared by every holder instead of copied: window icons and
// menu icons.
#include <memory>

#include "runtime/rgba_image.hpp"

namespace kelto::platform {

using SharedPixels = std::shared_ptr<const runtime::RgbaImage>;

}  // namespace kelto::platform
