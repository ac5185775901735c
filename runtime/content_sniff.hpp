#pragma once
// Content types recognised from a file's leading bytes.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace kelto::runtime {

// Binary signatures first (executables, e-books, images, video, audio, fonts, office documents,
// archives), then HTML, XML and shell script. Nothing when no signature matches.
std::optional<std::string_view> sniff_content_type(std::span<const std::uint8_t> bytes);

}  // namespace kelto::runtime
