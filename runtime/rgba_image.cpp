#include "runtime/rgba_image.hpp"

namespace kelto::runtime {
namespace {

constexpr std::uint64_t kBytesPerPixel = 4;

// The byte count width x height x 4 can exceed 64 bits (two 32-bit factors times 4), so its
// decimal text is formed from the 64-bit pixel count without multiplying it out.
std::string byte_count_text(std::uint64_t pixels) {
    const std::uint64_t tens = pixels / 10 * kBytesPerPixel + pixels % 10 * kBytesPerPixel / 10;
    const std::uint64_t units = pixels % 10 * kBytesPerPixel % 10;
    return (tens == 0 ? std::string() : std::to_string(tens)) + std::to_string(units);
}

}  // namespace

std::expected<RgbaImage, std::string> RgbaImage::make(std::uint32_t width, std::uint32_t height,
                                                      std::vector<std::uint8_t> rgba) {
    const std::uint64_t pixels = std::uint64_t{width} * height;  // cannot overflow 64 bits
    const bool matches =
        rgba.size() % kBytesPerPixel == 0 && rgba.size() / kBytesPerPixel == pixels;
    if (!matches) {
        return std::unexpected("invalid RGBA image: expected " + byte_count_text(pixels) +
                               " bytes for " + std::to_string(width) + "x" +
                               std::to_string(height) + ", got " + std::to_string(rgba.size()));
    }
    return RgbaImage(width, height, std::move(rgba));
}

}  // namespace kelto::runtime
