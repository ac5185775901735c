#pragma once
// An 8-bit RGBA pixel buffer: rows from the top, straight alpha.
#include <cstdint>
#include <expected>
#include <string>
#include <utility>
#include <vector>

namespace kelto::runtime {

class RgbaImage {
  public:
    // The pixel count must be exactly width x height x 4 (checked without overflow).
    static std::expected<RgbaImage, std::string> make(std::uint32_t width, std::uint32_t height,
                                                      std::vector<std::uint8_t> rgba);

    std::uint32_t width() const { return width_; }
    std::uint32_t height() const { return height_; }
    const std::vector<std::uint8_t>& rgba() const { return rgba_; }

  private:
    RgbaImage(std::uint32_t width, std::uint32_t height, std::vector<std::uint8_t> rgba)
        : width_(width), height_(height), rgba_(std::move(rgba)) {}
    std::uint32_t width_;
    std::uint32_t height_;
    std::vector<std::uint8_t> rgba_;
};

}  // namespace kelto::runtime
