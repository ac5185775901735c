#include "host/commands/path_algorithms.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/commands/base_directory.hpp"
#include "platform/desktop_queries.hpp"

namespace kelto::host::commands {
namespace {

// The answer as one text: the value, or "error: " and the message.
std::string shown(const std::expected<std::string, std::string>& result) {
    // A successful empty string comes out as "", so a row can tell an empty result from a failure.
    return result ? *result : "error: " + result.error();
}

TEST(PathAlgorithms, Normalize) {
    // In the first row "." is dropped, ".." takes "b" away and the closing "/" is kept, which
    // leaves "a/c/". Climbing stops at the root, so "/a/b/../../.." is "/". A lone ".." survives,
    // but "../a" loses its leading "..".
    const std::pair<std::string, std::string> cases[] = {
        {"a/./b/../c/", "a/c/"},
        {"..", ".."},
        {".", "."},
        {"", ""},
        {"/", "/"},
        {"//a//b", "/a/b"},
        {"/a/b/../../..", "/"},
        {"a/b/..", "a"},
        {"../a", "a"},
        {"./a/", "a/"},
        {"/a/./b/.", "/a/b"},
        // Relative paths that collapse to nothing stay relative, with or without a trailing "/".
        {"a/..", ""},
        {"a/../", ""},
        {"../", ""},
        // A name ending in a backslash is not followed by another separator.
        {"a\\/b", "a\\b"},
        {"a\\", "a\\/"},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(normalize_path(input), expected) << input;
    }
}

TEST(PathAlgorithms, Join) {
    // An absolute element does not restart the path: "/a" and "/b" give "/a/b". The ".." is
    // applied across elements, so "b/" followed by "../c" leaves "a/c". A result that collapses to
    // nothing is ".", where normalize_path gives "".
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"a", "b/", "../c"}, "a/c"},
        {{}, "."},
        {{"a", ".."}, "."},
        {{"/a", "/b"}, "/a/b"},
        {{"/", "a", "b/"}, "/a/b"},
        {{"a\\", "b"}, "a\\b"},
        // An empty element adds nothing.
        {{"", "a"}, "a"},
        {{"a", "", "b"}, "a/b"},
    };
    for (const auto& [paths, expected] : cases) {
        EXPECT_EQ(join_paths(paths), expected) << testing::PrintToString(paths);
    }
}

TEST(PathAlgorithms, Resolve) {
    // Here an absolute element does discard what came before it, so "a", "/etc", "x" gives
    // "/etc/x". The base has two folders, so the third ".." in "../../../x" has nothing left to
    // remove and the answer is "/x". A trailing "/" is dropped.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{}, "/home/u"},   {{"a", "b"}, "/home/u/a/b"}, {{"a", "/etc", "x"}, "/etc/x"},
        {{"../.."}, "/"},  {{"../../../x"}, "/x"},      {{"./a/./b/../c/"}, "/home/u/a/c"},
        {{""}, "/home/u"},
    };
    for (const auto& [paths, expected] : cases) {
        EXPECT_EQ(resolve_paths("/home/u", paths), expected) << testing::PrintToString(paths);
    }
}

TEST(PathAlgorithms, DirnameExtnameBasename) {
    // One path drives three functions, and the expected columns hold what shown() produces, error
    // texts included.
    struct Case {
        std::string path;
        std::string dirname;
        std::string extname;
        std::string basename;
    };
    const std::string no_parent = "error: path does not have a parent";
    const std::string no_extension = "error: path does not have an extension";
    const std::string no_basename = "error: path does not have a basename";
    // A dot that opens the name starts no extension, so ".bashrc" has none, while the second dot
    // of "..a" does start one. "name." has an extension that is empty, which is a success and not
    // the error. "a/.." has a parent but no basename, whereas "a/." is read as "a".
    const Case cases[] = {
        {"/x/file.txt", "/x", "txt", "file.txt"},
        {"/", no_parent, no_extension, no_basename},
        {"", no_parent, no_extension, no_basename},
        {"a", "", no_extension, "a"},
        {"/a", "/", no_extension, "a"},
        {"a/b/", "a", no_extension, "b"},
        {".bashrc", "", no_extension, ".bashrc"},
        {"dir/.bashrc", "dir", no_extension, ".bashrc"},
        {"archive.tar.gz", "", "gz", "archive.tar.gz"},
        {"name.", "", "", "name."},
        {"..a", "", "a", "..a"},
        {"a/..", "a", no_extension, no_basename},
        {"a/.", "", no_extension, "a"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shown(path_dirname(c.path)), c.dirname) << c.path;
        EXPECT_EQ(shown(path_extname(c.path)), c.extname) << c.path;
        EXPECT_EQ(shown(path_basename(c.path, std::nullopt)), c.basename) << c.path;
    }
}

TEST(PathAlgorithms, BasenameWithExtensionAndIsAbsolute) {
    // The suffix is given with its dot, although path_extname answers without one. A suffix that
    // does not match leaves the name whole, and one equal to the whole name leaves an empty
    // success.
    EXPECT_EQ(shown(path_basename("/x/file.txt", ".txt")), "file");
    EXPECT_EQ(shown(path_basename("/x/file.txt", ".md")), "file.txt");
    EXPECT_EQ(shown(path_basename("/x/file.txt", "file.txt")), "");
    EXPECT_EQ(shown(path_basename("/", ".txt")), "error: path does not have a basename");
    EXPECT_TRUE(path_is_absolute("/a"));
    EXPECT_FALSE(path_is_absolute("a/b"));
    EXPECT_FALSE(path_is_absolute(""));
}

TEST(BaseDirectory, EachNumberHasItsFolder) {
    // The folders all differ, so a number mapped to the wrong one shows up. Designated
    // initializers must follow the declaration order of the struct.
    const platform::StandardFolders folders{
        .home = "/h",
        .cache = "/h/.cache",
        .config = "/h/.config",
        .data = "/h/.local/share",
        .state = "/h/.local/state",
        .temp = "/tmp",
        .music = "/h/Music",
        .documents = "/h/Documents",
        .downloads = "/h/Downloads",
        .pictures = "/h/Pictures",
        .public_share = "/h/Public",
        .videos = "/h/Videos",
        .desktop = "/h/Desktop",
        .resources = "/usr/share/app",
    };
    const std::string unknown = "error: unknown path";
    const std::string expected[] = {
        "",  // unused: the numbers start at 1
        "/h/Music",
        "/h/.cache",
        "/h/.config",
        "/h/.local/share",
        "/h/.local/share",
        "/h/Documents",
        "/h/Downloads",
        "/h/Pictures",
        "/h/Public",
        "/h/Videos",
        "/usr/share/app",
        "/tmp",
        "/h/.config/com.example.app",
        "/h/.local/share/com.example.app",
        "/h/.local/share/com.example.app",
        "/h/.cache/com.example.app",
        "/h/.local/state/com.example.app/logs",
        "/h/Desktop",
        unknown,
        "/h/.local/share/fonts",
        "/h",
        unknown,
        unknown,
    };
    // The bound is the last index of the 24-entry table. Raise both together, or the loop reads
    // past the end or leaves new rows untested.
    for (std::uint16_t number = 1; number <= 23; ++number) {
        EXPECT_EQ(shown(base_directory_path({number}, folders, "com.example.app")),
                  expected[number])
            << number;
    }
    // A folder the system does not name.
    EXPECT_EQ(shown(base_directory_path({1}, platform::StandardFolders{}, "id")), unknown);
}

TEST(BaseDirectory, AppendsThePathAndKeepsItInsideTheResourceFolder) {
    platform::StandardFolders folders;
    folders.home = "/h";
    folders.resources = "/r";
    struct Case {
        std::uint16_t number;
        std::optional<std::string> path;
        std::string expected;
    };
    // Number 21 joins as plain text: ".." stays, and an absolute path replaces the folder. Number
    // 11 rewrites instead, turning each leading ".." into "_up_" and a leading "/" into "_root_",
    // so the result stays below "/r". No path and an empty path differ: "/h" against "/h/".
    const Case cases[] = {
        {21, std::nullopt, "/h"},
        {21, "a/../b", "/h/a/../b"},
        {21, "/etc/passwd", "/etc/passwd"},
        {21, "", "/h/"},
        {11, "a/./b", "/r/a/b"},
        {11, "../../etc/passwd", "/r/_up_/_up_/etc/passwd"},
        {11, "/etc", "/r/_root_/etc"},
        {19, "x", "error: unknown path"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shown(resolve_directory({c.number}, c.path, folders, "id")), c.expected)
            << c.number << " " << c.path.value_or("(none)");
    }
}

}  // namespace
}  // namespace kelto::host::commands
