#pragma once
// The five icon files of the application package, drawn from the one icon picture.
#include <cstdint>
#include <string>
#include <vector>

namespace kelto::tools {

struct IconFile {
    std::string name;  // relative to icons/
    std::vector<std::uint8_t> bytes;
};

// In the order the packaging settings list them.
std::vector<IconFile> packaging_icon_files();

// Every pixel size those files hold, ascending: the sizes an icon theme gets.
std::vector<std::uint32_t> packaging_icon_sizes();

}  // namespace kelto::tools
