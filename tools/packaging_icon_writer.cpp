// Writes the packaging icons into a directory (the repository's icons/ when run through the
// make_packaging_icons target). The files are committed; a unit test keeps them in step with
// the drawing.
// Usage: kelto_packaging_icon_writer <directory>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "tools/packaging_icons.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " <directory>\n";
        return 2;
    }
    const std::filesystem::path directory = argv[1];
    std::filesystem::create_directories(directory);
    for (const auto& file : kelto::tools::packaging_icon_files()) {
        std::ofstream out(directory / file.name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.bytes.data()),
                  static_cast<std::streamsize>(file.bytes.size()));
        if (!out.flush()) {
            std::cerr << "cannot write " << (directory / file.name).string() << "\n";
            return 1;
        }
    }
    return 0;
}
