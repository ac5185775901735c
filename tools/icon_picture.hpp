#pragma once
// The application's icon picture, drawn at any size: a blue rounded square with a white disc at
// its centre. The 32-pixel drawing is the default window icon; the packaging icons scale it.
#include <cstdint>
#include <vector>

namespace kelto::tools {

// size x size pixels, 8-bit RGBA, rows from the top, straight alpha. The geometry is designed on
// a 32-pixel grid and scaled; the anti-aliasing is in output pixels, so edges stay crisp at
// every size.
std::vector<std::uint8_t> render_icon(std::uint32_t size);

}  // namespace kelto::tools
