#include "tools/icon_picture.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace kelto::tools {
namespace {

// The design, on a 32-pixel grid.
constexpr double kDesignSize = 32.0;
constexpr double kCornerRadius = 7.25;
constexpr double kDiscRadius = 6.0;  // the disc covers rows and columns 10 to 21
constexpr std::uint8_t kBlue[3] = {59, 108, 246};

// Samples per axis when measuring how much of a pixel a shape covers.
constexpr int kSamples = 8;

// The outline's edge is a little soft: each pixel averages a 1.75-pixel box whose samples sit an
// eighth of a pixel right of the pixel centre and stop at the canvas border (so the straight
// edges stay opaque). With these constants the 32-pixel icon has the edge of the reference
// picture: 932 opaque, 16 clear and 76 partly transparent pixels.
constexpr double kOutlineFootprint = 1.75;
constexpr double kOutlineShift = 0.125;

bool inside_rounded_square(double x, double y, double side, double radius) {
    const double nearest_x = std::clamp(x, radius, side - radius);
    const double nearest_y = std::clamp(y, radius, side - radius);
    const double dx = x - nearest_x;
    const double dy = y - nearest_y;
    return dx * dx + dy * dy <= radius * radius;
}

bool inside_disc(double x, double y, double centre, double radius) {
    const double dx = x - centre;
    const double dy = y - centre;
    return dx * dx + dy * dy <= radius * radius;
}

// Fraction of kSamples x kSamples points, spread evenly over a footprint x footprint box centred
// at (cx, cy), for which `inside` holds.
template <typename Inside>
double coverage(double cx, double cy, double footprint, Inside inside) {
    int hits = 0;
    for (int j = 0; j < kSamples; ++j) {
        for (int i = 0; i < kSamples; ++i) {
            const double x = cx + ((i + 0.5) / kSamples - 0.5) * footprint;
            const double y = cy + ((j + 0.5) / kSamples - 0.5) * footprint;
            hits += inside(x, y) ? 1 : 0;
        }
    }
    return hits / double(kSamples * kSamples);
}

std::uint8_t to_byte(double value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 255.0)));
}

}  // namespace

std::vector<std::uint8_t> render_icon(std::uint32_t size) {
    const double side = size;
    const double scale = side / kDesignSize;
    const double corner_radius = kCornerRadius * scale;
    const double disc_radius = kDiscRadius * scale;
    const double centre = side / 2;

    std::vector<std::uint8_t> rgba(std::size_t{size} * size * 4);
    for (std::uint32_t row = 0; row < size; ++row) {
        for (std::uint32_t column = 0; column < size; ++column) {
            const double px = column + 0.5;
            const double py = row + 0.5;
            const double outline =
                coverage(px + kOutlineShift, py, kOutlineFootprint, [&](double x, double y) {
                    return inside_rounded_square(std::clamp(x, 0.0, side), std::clamp(y, 0.0, side),
                                                 side, corner_radius);
                });
            const double disc = coverage(px, py, 1.0, [&](double x, double y) {
                return inside_disc(x, y, centre, disc_radius);
            });
            // Straight alpha: the colour is white over blue by the disc's coverage, the alpha
            // the outline's.
            std::uint8_t* pixel = &rgba[(std::size_t{row} * size + column) * 4];
            for (int channel = 0; channel < 3; ++channel) {
                pixel[channel] = to_byte(kBlue[channel] + (255.0 - kBlue[channel]) * disc);
            }
            pixel[3] = to_byte(255.0 * outline);
        }
    }
    return rgba;
}

}  // namespace kelto::tools
