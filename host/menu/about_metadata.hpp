#pragma once
// What an About item shows; absent values are left out.
#include <optional>
#include <string>
#include <vector>

#include "runtime/rgba_image.hpp"

namespace kelto::host::menu {

struct AboutMetadata {
    std::optional<std::string> name{};
    std::optional<std::string> version{};
    std::optional<std::string> short_version{};
    std::vector<std::string> authors{};
    std::optional<std::string> comments{};
    std::optional<std::string> copyright{};
    std::optional<std::string> license{};
    std::optional<std::string> website{};
    std::optional<std::string> website_label{};
    std::optional<std::string> credits{};
    std::optional<runtime::RgbaImage> icon{};
};

}  // namespace kelto::host::menu
