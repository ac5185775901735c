// Writes the embedded asset table: one brotli stream per file of the front-end directory.
// Usage: kelto_asset_table_generator <output.cpp> <front-end directory> <relative path>...
// The build passes the file list, so a file removed from ui/ cannot linger in the table.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tools/brotli_encoder.hpp"
#include "tools/source_writer.hpp"

namespace {

// Reads in binary mode, so line ends reach the table unchanged. A file that cannot be opened gives
// nullopt, while an empty file gives an empty vector and is not an error.
std::optional<std::vector<std::uint8_t>> read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// "/" + the path relative to the front-end directory, with "/" separators on every system.
std::string asset_key(const std::string& relative_path) {
    std::string key(1, '/');
    key.append(std::filesystem::path(relative_path).generic_string());
    return key;
}

}  // namespace

// Returns 2 for wrong usage and 1 when a file cannot be read, compressed or written. The generated
// text is gathered in memory and the output is opened only at the end, so a bad input file leaves
// an earlier output untouched.
int main(int argc, char** argv) {
    // The output and the directory are required, but the file list may be empty.
    if (argc < 3) {
        std::cerr << "usage: " << argv[0] << " <output.cpp> <front-end directory> <file>...\n";
        return 2;
    }
    const std::filesystem::path output = argv[1];
    const std::filesystem::path root = argv[2];
    std::vector<std::string> files(argv + 3, argv + argc);
    // Sorts by the finished key and not by the argument's spelling, so the table comes out in
    // ascending key order whatever order the build passes the files in.
    std::ranges::sort(files, {}, asset_key);

    std::ostringstream source;
    std::vector<std::size_t> sizes;
    source << "// Generated from the front-end directory by kelto_asset_table_generator.\n"
              "#include \"tools/generated_content.hpp\"\n\n"
              "namespace kelto::generated {\nnamespace {\n\n";
    // The streams are written in a first pass because the table rows written below refer to them
    // by name. The index i ties together files[i], sizes[i] and kStream followed by i.
    for (std::size_t i = 0; i < files.size(); ++i) {
        const auto data = read_file(root / files[i]);
        if (!data) {
            std::cerr << "cannot read " << (root / files[i]).string() << "\n";
            return 1;
        }
        const auto stream = kelto::tools::brotli_compress(*data);
        if (!stream) {
            std::cerr << "cannot compress " << files[i] << "\n";
            return 1;
        }
        // The size before compression, kept for the table row since the data itself is gone after
        // this round.
        sizes.push_back(data->size());
        source << "// " << asset_key(files[i]) << ": " << data->size() << " bytes, "
               << stream->size() << " compressed\n";
        source << "constexpr std::uint8_t kStream" << i << "[] = ";
        kelto::tools::write_byte_array(source, *stream);
        source << ";\n\n";
    }
    // C++ does not allow an array without elements, so an empty list gets a function that returns
    // an empty span and no table. Both branches close the unnamed namespace first, which leaves
    // embedded_assets() visible to other sources.
    if (files.empty()) {
        source << "}  // namespace\n\n"
                  "std::span<const host::EmbeddedAsset> embedded_assets() { return {}; }\n\n";
    } else {
        source << "constexpr host::EmbeddedAsset kAssets[] = {\n";
        for (std::size_t i = 0; i < files.size(); ++i) {
            source << "    {";
            kelto::tools::write_string_literal(source, asset_key(files[i]));
            source << ", kStream" << i << ", " << sizes[i] << "},\n";
        }
        source << "};\n\n}  // namespace\n\n"
                  "std::span<const host::EmbeddedAsset> embedded_assets() { return kAssets; }\n\n";
    }
    source << "}  // namespace kelto::generated\n";

    // Binary mode keeps the line ends the same on every system.
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out << source.str();
    // Flushing here brings out write errors while they can still be reported. A failed open is
    // caught as well, because the stream stays in its failed state.
    if (!out.flush()) {
        std::cerr << "cannot write " << output.string() << "\n";
        return 1;
    }
    return 0;
}
