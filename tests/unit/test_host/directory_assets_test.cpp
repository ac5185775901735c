#include "tests/e2e/test_host/directory_assets.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/unit/scheme/in_memory_asset_source.hpp"

namespace kelto::test {
namespace {

namespace fs = std::filesystem;
using host::scheme::testing::InMemoryAssetSource;
using host::scheme::testing::text_of;

class DirectoryOverlay : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/kelto-overlay-XXXXXX";
        // mkdtemp writes the real name into pattern, so root_ can be set only after it.
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root_ = pattern;
        write("page.html", "from the folder");
        write("a b", "spaced");
        fs::create_directory(root_ / "folder");
        // A link to itself, which can never be resolved.
        fs::create_symlink("loop", root_ / "loop");
        fs::create_symlink("page.html", root_ / "inner-link");
        fs::create_symlink("/etc/hostname", root_ / "outer-link");
        // Ends at a file inside the folder, but its target climbs out of the folder on the way
        // there.
        fs::create_symlink("../" + root_.filename().string() + "/page.html", root_ / "round-trip");
    }
    // Removes the links themselves, not what they point to.
    void TearDown() override { fs::remove_all(root_); }

    void write(const std::string& name, const std::string& text) {
        // The stream is a temporary, so the file is closed before any lookup.
        std::ofstream(root_ / name) << text;
    }

    std::string answer(std::string_view key) {
        const DirectoryOverlayAssets overlay(root_, embedded_);
        const auto bytes = overlay.get(key);
        return bytes ? text_of(*bytes) : "<none>";
    }

    fs::path root_;
    // "/page.html" exists in both places, which shows who comes first; "/index.html" exists only
    // here.
    std::shared_ptr<InMemoryAssetSource> embedded_ = std::make_shared<InMemoryAssetSource>(
        std::initializer_list<std::pair<const std::string, std::string>>{
            {"/index.html", "embedded root"}, {"/page.html", "embedded page"}});
};

TEST_F(DirectoryOverlay, FilesInsideTheFolderComeFirst) {
    EXPECT_EQ(answer("/page.html"), "from the folder");
    EXPECT_EQ(answer("/a b"), "spaced");
    EXPECT_EQ(answer("/inner-link"), "from the folder");
    EXPECT_EQ(answer("/index.html"), "embedded root");
}

// Whatever the file system says, the answer is "not here": the embedded table is asked instead.
TEST_F(DirectoryOverlay, AnyFileSystemErrorMeansNotFound) {
    const std::string cases[] = {
        "/" + std::string(300, 'n'),      // File name too long
        "/" + std::string(1 << 20, 'm'),  // far longer than any path
        "/" + std::string(100, 'd') + "/" + std::string(300, 'e'),
        "/loop",        // Too many levels of symbolic links
        "/folder",      // not a regular file
        "/outer-link",  // leaves the folder
        "/../" + root_.filename().string() + "/page.html",
        "/round-trip",
        "/missing",
        "page.html",  // not a key
    };
    for (const auto& key : cases) {
        // Keeps the key of a million letters out of the failure output.
        SCOPED_TRACE(key.substr(0, 60));
        EXPECT_EQ(answer(key), "<none>");
    }
}

// The sv suffix keeps the NUL inside the key. Passed on as a C string, the first key would end at
// "/a b" and the second at "/page.html", and both of those files exist.
TEST_F(DirectoryOverlay, AKeyWithANulIsRefusedRatherThanShortened) {
    using namespace std::string_view_literals;
    EXPECT_EQ(answer("/a b\0.html"sv), "<none>");
    EXPECT_EQ(answer("/page.html\0"sv), "<none>");
}

TEST_F(DirectoryOverlay, TheSizeIsKnownBeforeTheBytesAreRead) {
    write("big.bin", std::string(100000, 'x'));
    const DirectoryOverlayAssets overlay(root_, embedded_);
    const auto entry = overlay.find("/big.bin");
    ASSERT_TRUE(entry);
    // The size is asked for before read(), as a caller with a read limit has to do.
    EXPECT_EQ(entry->size(), 100000u);
    EXPECT_EQ(entry->read()->size(), 100000u);
}

}  // namespace
}  // namespace kelto::test
