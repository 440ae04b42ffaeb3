#include "Platform/Foundation/PlatformFolderHandle.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// relative without its leading slashes, as a C string.
std::string folderHandleRelative(std::string_view relative) {
    const auto start = relative.find_first_not_of('/');
    if (start == std::string_view::npos) return ".";
    return std::string(relative.substr(start));
}

// Adds what the folder at fd (already open, closed here) holds below
// prefix ("" or "a/b/") to paths.
void folderHandleList(int fd, const std::string& prefix, std::unordered_set<std::string>& paths) {
    DIR* folder = ::fdopendir(fd);
    if (!folder) {
        ::close(fd);
        return;
    }
    while (const dirent* entry = ::readdir(folder)) {
        const std::string_view name(entry->d_name);
        if (name == "." || name == "..") continue;
        if (entry->d_type != DT_REG && entry->d_type != DT_DIR) continue;
        std::string path = prefix;
        path.append(name);
        if (entry->d_type == DT_DIR) {
            const int child = ::openat(::dirfd(folder), entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child >= 0) folderHandleList(child, path + "/", paths);
        }
        paths.insert(std::move(path));
    }
    ::closedir(folder);
}

}  // namespace

PlatformFolderHandle::PlatformFolderHandle(const std::string& path)
    : fd_(::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)) {}

PlatformFolderHandle::~PlatformFolderHandle() {
    if (fd_ >= 0) ::close(fd_);
}

bool PlatformFolderHandle::exists(std::string_view relative) const {
    if (fd_ < 0) return false;
    struct stat st;
    return ::fstatat(fd_, folderHandleRelative(relative).c_str(), &st, 0) == 0;
}

std::unordered_set<std::string> PlatformFolderHandle::filesAndFoldersBelow() const {
    std::unordered_set<std::string> paths;
    if (fd_ < 0) return paths;
    const int fd = ::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) folderHandleList(fd, "", paths);
    return paths;
}

bool PlatformFolderHandle::makeFolders(std::string_view relative) const {
    if (fd_ < 0) {
        errno = EBADF;
        return false;
    }
    const std::string path = folderHandleRelative(relative);
    if (::mkdirat(fd_, path.c_str(), 0777) == 0) return true;
    if (errno == ENOENT) {
        // A folder above is missing: make it, then this one.
        const auto slash = path.find_last_of('/');
        if (slash == std::string::npos || !makeFolders(std::string_view(path).substr(0, slash))) return false;
        if (::mkdirat(fd_, path.c_str(), 0777) == 0) return true;
    }
    if (errno != EEXIST) return false;
    struct stat st;
    if (::fstatat(fd_, path.c_str(), &st, 0) != 0) return false;
    if (S_ISDIR(st.st_mode)) return true;
    errno = ENOTDIR;
    return false;
}

bool PlatformFolderHandle::linkFrom(const PlatformFolderHandle& source, std::string_view sourceRelative,
                                    std::string_view relative) const {
    if (fd_ < 0 || source.fd_ < 0) {
        errno = EBADF;
        return false;
    }
    return ::linkat(source.fd_, folderHandleRelative(sourceRelative).c_str(), fd_,
                    folderHandleRelative(relative).c_str(), 0) == 0;
}
