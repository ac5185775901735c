/*
 * Serves test pages from a folder and falls back to the embedded assets. A lookup opens the file
 * beneath the folder's descriptor and hands the open file to an entry, which reads it later. The
 * path is thus resolved once, and a file replaced between lookup and read does not change what the
 * entry refers to.
 */
#include "tests/e2e/test_host/directory_assets.hpp"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <string>

namespace kelto::test {
namespace {

// Owns the descriptor and closes it on destruction. Copying is deleted because two copies would
// close the same descriptor.
class FileEntry final : public host::AssetEntry {
  public:
    FileEntry(int fd, std::size_t size) : fd_(fd), size_(size) {}
    ~FileEntry() override { ::close(fd_); }
    FileEntry(const FileEntry&) = delete;
    FileEntry& operator=(const FileEntry&) = delete;

    std::size_t size() const override { return size_; }

    std::optional<std::vector<std::uint8_t>> read() const override {
        // One allocation of the size seen at lookup, filled by whole reads.
        std::vector<std::uint8_t> bytes(size_);
        std::size_t filled = 0;
        // One pread may return less than asked: with 10 bytes wanted and 6 returned, the next call
        // asks for 4 at offset 6. The explicit offset leaves the file position alone, so a
        // repeated read starts at the beginning again.
        while (filled < bytes.size()) {
            const ssize_t got = ::pread(fd_, bytes.data() + filled, bytes.size() - filled,
                                        static_cast<off_t>(filled));
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                return std::nullopt;
            }
            if (got == 0) {
                break;  // the file shrank meanwhile
            }
            filled += static_cast<std::size_t>(got);
        }
        // Cuts off the zero bytes left at the end when the file shrank. Bytes added since the
        // lookup are not read.
        bytes.resize(filled);
        return bytes;
    }

  private:
    int fd_;
    std::size_t size_;
};

// Opens `relative` beneath the folder in one resolution: "..", absolute paths and symbolic links
// that would leave the folder fail, as does anything the file system refuses.
int open_beneath(int root, const std::string& relative) {
    // Zeroed first because openat2 rejects a mode that is set without a creating flag.
    open_how how{};
    // O_NONBLOCK keeps the open from waiting for a writer when the name is a FIFO, which `find`
    // then turns down as no regular file.
    how.flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    return static_cast<int>(::syscall(SYS_openat2, root, relative.c_str(), &how, sizeof how));
}

}  // namespace

DirectoryOverlayAssets::DirectoryOverlayAssets(const std::filesystem::path& root,
                                               std::shared_ptr<const host::AssetSource> embedded)
    : root_(::open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)),
      embedded_(std::move(embedded)) {}

DirectoryOverlayAssets::~DirectoryOverlayAssets() {
    if (root_ >= 0) {
        ::close(root_);
    }
}

std::unique_ptr<host::AssetEntry> DirectoryOverlayAssets::find(std::string_view key) const {
    // The slash is removed before opening, so "/a.html" becomes "a.html" beneath the folder. The
    // key "/" would leave an empty name and goes straight to the embedded table.
    const bool usable = root_ >= 0 && key.size() > 1 && key.starts_with('/') &&
                        key.size() <= PATH_MAX && key.find('\0') == std::string_view::npos;
    if (usable) {
        const int fd = open_beneath(root_, std::string(key.substr(1)));
        if (fd >= 0) {
            struct stat status {};
            // The check is made on the open descriptor, so it covers the very file that will be
            // read. Directories and other special files are closed and the embedded table answers.
            if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
                return std::make_unique<FileEntry>(fd, static_cast<std::size_t>(status.st_size));
            }
            ::close(fd);
        }
    }
    return embedded_->find(key);
}

// The larger limit counts, since `find` tries keys of up to PATH_MAX in the folder even when the
// embedded keys are shorter.
std::size_t DirectoryOverlayAssets::longest_key() const {
    return std::max<std::size_t>(PATH_MAX, embedded_->longest_key());
}

std::vector<host::CspHash> DirectoryOverlayAssets::csp_hashes(std::string_view key) const {
    return embedded_->csp_hashes(key);
}

}  // namespace kelto::test
