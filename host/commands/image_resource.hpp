#pragma once
// Images that pages make are kept in resource tables as this type.
#include <memory>

#include "runtime/rgba_image.hpp"

namespace kelto::host::commands {

using ImageResource = runtime::RgbaImage;
using SharedImage = std::shared_ptr<ImageResource>;

}  // namespace kelto::host::commands
