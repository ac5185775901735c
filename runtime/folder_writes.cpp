/*
 * Answers questions about a path that may not exist yet by asking them of the folder that does.
 * Both the write check and the space query first climb to the nearest existing folder and pass its
 * error on unchanged. Failures travel as the system's text for an errno value.
 */
#include "runtime/folder_writes.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace kelto::runtime {
namespace {

std::string reason(int error) {
    return std::strerror(error);
}

std::string parent_of(const std::string& path) {
    // Trailing slashes are skipped, so "/a/b/" gives "/a" and not "/a/b".
    const auto end = path.find_last_not_of('/');
    if (end == std::string::npos) {
        return "/";
    }
    const auto slash = path.rfind('/', end);
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::expected<std::string, std::string> nearest_existing_folder(const std::string& path) {
    std::string folder = path.empty() ? "." : path;
    while (true) {
        struct stat info {};
        if (::stat(folder.c_str(), &info) == 0) {
            if (!S_ISDIR(info.st_mode)) {
                return std::unexpected(reason(ENOTDIR));
            }
            return folder;
        }
        // Only a missing entry sends the walk upward; a refused lookup, for instance, ends it with
        // that reason.
        if (errno != ENOENT) {
            return std::unexpected(reason(errno));
        }
        const std::string parent = parent_of(folder);
        // "/" and "." are their own parents, so the walk ends here instead of looping.
        if (parent == folder) {
            return std::unexpected(reason(ENOENT));
        }
        folder = parent;
    }
}

std::expected<void, std::string> check_folder_takes_writes(const std::string& path) {
    auto folder = nearest_existing_folder(path);
    if (!folder) {
        return std::unexpected(folder.error());
    }
    std::string name = *folder + "/.write-check-XXXXXX";
    // mkostemp writes the chosen name over the X's, so it needs a writable, terminated buffer;
    // unlink then reads the name from it.
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back('\0');
    const int fd = ::mkostemp(buffer.data(), O_CLOEXEC);
    if (fd < 0) {
        return std::unexpected(reason(errno));
    }
    // Gone from the folder at once; the open file still takes the write, so a full disk shows.
    ::unlink(buffer.data());
    const char byte = 0;
    int error = 0;
    if (::write(fd, &byte, 1) != 1) {
        error = errno != 0 ? errno : EIO;
    }
    // close can report a delayed write failure; an earlier write error takes precedence.
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error != 0) {
        return std::unexpected(reason(error));
    }
    return {};
}

std::expected<std::uint64_t, std::string> free_bytes_for(const std::string& path) {
    auto folder = nearest_existing_folder(path);
    if (!folder) {
        return std::unexpected(folder.error());
    }
    struct statvfs info {};
    if (::statvfs(folder->c_str(), &info) != 0) {
        return std::unexpected(reason(errno));
    }
    // f_bavail counts units of f_frsize: 1000 units of 4096 give 4,096,000 bytes.
    return static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize;
}

}  // namespace kelto::runtime
