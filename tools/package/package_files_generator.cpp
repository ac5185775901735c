// Writes every file the application installs besides its executable, and the packager's
// settings, from the compiled-in configuration and package information:
//   <output>/root/share/...          desktop entry, metainfo, hicolor icons, manual page, docs
//   <output>/package_settings.cmake  names, version and description for cpack and the install
//   <output>/Info.plist              the application bundle's property list (other desktop system)
// The root folder is written afresh, so a renamed file never lingers in an install.
// Usage: kelto_package_files_generator <output> <release seconds since the epoch> <bundle
// executable>
#include <charconv>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <span>
#include <string>
#include <string_view>

#include "src/app_config.hpp"
#include "src/app_constants.hpp"
#include "tools/icon_picture.hpp"
#include "tools/package/gzip.hpp"
#include "tools/package/package_facts.hpp"
#include "tools/package/package_texts.hpp"
#include "tools/png_encoder.hpp"

namespace {

namespace fs = std::filesystem;
using namespace kelto;

// Creates missing parent folders and replaces an existing file. Failures leave as exceptions,
// which main turns into a message and exit code 1.
void write_file(const fs::path& path, std::span<const std::uint8_t> bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Catches a failed open as well as a failed write, since the stream keeps its error state
    // until this check.
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

void write_text(const fs::path& path, std::string_view text) {
    // Views the text's bytes without copying them; write_file's binary mode then keeps "\n" as it
    // is on every system.
    write_file(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

tools::ReleaseTime parse_release_time(std::string_view text) {
    std::int64_t seconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // from_chars stops at the first character that does not fit, so "12x" is caught by the end
    // check. Empty text and overflow set the error, "-5" fails the sign check, and 0 is accepted.
    if (error != std::errc() || end != text.data() + text.size() || seconds < 0) {
        throw std::invalid_argument("release time is not a count of seconds: " + std::string(text));
    }
    return {seconds};
}

// Collects the facts first and then writes the files, all from the same PackageFacts, so names
// that refer to each other match.
void write_package_files(const fs::path& output, tools::ReleaseTime release,
                         const std::string& bundle_executable) {
    const auto& constants = app::app_constants();
    const auto package = app::make_package_info(constants);
    if (!package) {
        throw std::invalid_argument(package.error());
    }
    const tools::PackageFacts facts = tools::make_package_facts(
        app::make_config(constants), *package, std::string(constants.service_host));

    const fs::path root = output / "root";
    // Comes after the facts are complete, so a rejected configuration leaves the previous tree in
    // place. A root that does not exist yet is no error.
    fs::remove_all(root);
    const fs::path share = root / "share";
    // The metainfo's launchable element refers to this file name; change both together.
    write_text(share / "applications" / (facts.identifier + ".desktop"),
               tools::desktop_entry(facts));
    write_text(share / "metainfo" / (facts.identifier + ".metainfo.xml"),
               tools::metainfo(facts, release));
    // Each size is drawn anew by render_icon instead of resampling one bitmap, and the folder name
    // must state the same size, as in "32x32".
    for (const std::uint32_t size : facts.icon_sizes) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        write_file(share / "icons" / "hicolor" / folder / "apps" / (facts.identifier + ".png"),
                   tools::encode_png(size, size, tools::render_icon(size)));
    }
    // The page is dated by the release argument and gzip stores no time, so repeated runs with the
    // same input do not differ by their clock.
    write_file(share / "man" / "man1" / (facts.package_name + ".1.gz"),
               tools::gzip(tools::manual_page(facts, release)));
    const fs::path docs = share / "doc" / facts.package_name;
    write_text(docs / "copyright", tools::debian_copyright(facts, release));
    write_file(docs / "changelog.gz", tools::gzip(tools::debian_changelog(facts, release)));

    // These two lie beside root, not in it, so they stay out of the installed tree and are
    // overwritten rather than removed first.
    write_text(output / "Info.plist", tools::bundle_info_plist(facts, bundle_executable));
    write_text(output / "package_settings.cmake", tools::package_settings_cmake(facts, release));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: " << argv[0]
                  << " <output> <release seconds since the epoch> <bundle executable>\n";
        return 2;
    }
    try {
        // The release time is parsed before write_package_files starts, so a malformed one is
        // reported without touching the output folder.
        write_package_files(argv[1], parse_release_time(argv[2]), argv[3]);
    } catch (const std::exception& error) {
        std::cerr << argv[0] << ": " << error.what() << "\n";
        return 1;
    }
    return 0;
}
