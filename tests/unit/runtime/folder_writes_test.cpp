/*
 * Asks about folders that exist, are missing, lie under a file or refuse new files, and checks
 * that the answer is a value or the system's reason as text. Each test gets a fresh temporary
 * folder, removed afterwards.
 */
#include "runtime/folder_writes.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace kelto::runtime {
namespace {

class FolderWrites : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string name = ::testing::TempDir() + "kelto-folder-writes-XXXXXX";
        // mkdtemp replaces the X's in place, so it needs a writable buffer, and the name is kept
        // only once the folder exists.
        ASSERT_NE(::mkdtemp(name.data()), nullptr);
        root_ = name;
    }
    void TearDown() override { std::system(("rm -rf '" + root_ + "'").c_str()); }

    std::string root_;
};

TEST_F(FolderWrites, AFolderOrWhereItWouldBeMadeIsTriedAndLeftAsItWas) {
    const std::string missing = root_ + "/not/yet/there";
    EXPECT_EQ(nearest_existing_folder(missing), root_);
    // An existing path comes back as given, with its trailing slash.
    EXPECT_EQ(nearest_existing_folder(root_ + "/"), root_ + "/");
    EXPECT_TRUE(check_folder_takes_writes(root_).has_value());
    EXPECT_TRUE(check_folder_takes_writes(missing).has_value());
    // Nothing made, nothing left: only an empty folder can be removed.
    EXPECT_EQ(::rmdir(root_.c_str()), 0);
    // The folder is made again so that the missing path has its parent back for the next check.
    ASSERT_EQ(::mkdir(root_.c_str(), 0700), 0);
    EXPECT_GT(free_bytes_for(missing).value_or(0), 0U);
}

TEST_F(FolderWrites, AFileInTheWayIsTheReason) {
    std::ofstream(root_ + "/file") << "x";
    const auto under_file = root_ + "/file/home/.local/share";
    // The way up stops at the file with an error instead of passing over it to `root_`.
    EXPECT_EQ(nearest_existing_folder(under_file).error(), "Not a directory");
    EXPECT_EQ(check_folder_takes_writes(under_file).error(), "Not a directory");
    EXPECT_FALSE(free_bytes_for(under_file).has_value());
}

TEST_F(FolderWrites, AFolderThatRefusesFilesGivesTheSystemsReason) {
    // /proc takes no new files, not even from root.
    const auto refused = check_folder_takes_writes("/proc/self");
    ASSERT_FALSE(refused.has_value());
    EXPECT_FALSE(refused.error().empty());
}

}  // namespace
}  // namespace kelto::runtime
