#pragma once
// A colour and the light or dark appearance, as the configuration names them and the window
// system applies them.
#include <cstdint>

namespace kelto::platform {

struct Rgba {
    std::uint8_t red = 0, green = 0, blue = 0, alpha = 255;
    bool operator==(const Rgba&) const = default;
};

enum class Theme { light, dark };

}  // namespace kelto::platform
