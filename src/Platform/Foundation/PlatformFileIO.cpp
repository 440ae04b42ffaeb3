#include "Platform/Foundation/PlatformFileIO.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <vector>

#include "Platform/Foundation/PlatformSandbox.h"

namespace {

bool writeAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

constexpr std::string_view kTemporaryInfix = ".tmp-";
constexpr std::size_t kTemporarySuffixLength = 6;  // mkstemp's XXXXXX

// Flushes a folder's entries (a rename inside it) to the disk.
bool fsyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

bool PlatformFileIO::isTemporaryName(std::string_view name) {
    if (name.size() < 1 + kTemporaryInfix.size() + kTemporarySuffixLength + 1 || name[0] != '.') return false;
    return name.substr(name.size() - kTemporarySuffixLength - kTemporaryInfix.size(), kTemporaryInfix.size()) ==
           kTemporaryInfix;
}

int PlatformFileIO::removeStaleTemporaries(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    fs::path dir = target.parent_path();
    if (dir.empty()) dir = ".";
    const std::string prefix = "." + target.filename().string() + std::string(kTemporaryInfix);
    DIR* folder = ::opendir(dir.c_str());
    if (!folder) return 0;
    std::vector<std::string> candidates;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string_view name(entry->d_name);
        if (name.size() == prefix.size() + kTemporarySuffixLength && name.starts_with(prefix))
            candidates.emplace_back(name);
    }
    ::closedir(folder);
    int removed = 0;
    for (const auto& name : candidates) {
        const std::string full = (dir / name).string();
        const int fd = ::open(full.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        // A live write holds the lock until its rename; a dead process held none.
        struct stat opened, named;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 && ::lstat(full.c_str(), &named) == 0 &&
            opened.st_ino == named.st_ino && opened.st_dev == named.st_dev && S_ISREG(named.st_mode) &&
            ::unlink(full.c_str()) == 0) {
            ++removed;
        }
        ::close(fd);
    }
    return removed;
}

NSErrorPtr PlatformFileIO::errorForErrno(int err, const std::string& path, bool writing, const std::string& what) {
    long code;
    switch (err) {
        case ENOENT:
        case ENOTDIR:
            code = NSFileNoSuchFileError;
            break;
        case EACCES:
        case EPERM:
        case EROFS:
            code = writing ? NSFileWriteNoPermissionError : NSFileReadNoPermissionError;
            break;
        case EEXIST:
        case ENOTEMPTY:
            code = NSFileWriteFileExistsError;
            break;
        case ENOSPC:
        case EDQUOT:
            code = NSFileWriteOutOfSpaceError;
            break;
        default:
            code = writing ? NSFileWriteUnknownError : NSFileReadUnknownError;
    }
    Json info = {
        {NSFilePathErrorKey, path},
        {NSLocalizedDescriptionKey, what + " \"" + path + "\": " + std::strerror(err)},
        {NSUnderlyingErrorKey, {{"domain", NSPOSIXErrorDomain}, {"code", err}}},
    };
    return NSError::errorWithDomain(NSCocoaErrorDomain, code, info);
}

bool PlatformFileIO::writeAtomically(const std::string& path, std::string_view bytes, std::optional<mode_t> mode,
                                     NSErrorPtr* error, Durability durability) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    if (target.filename().empty()) {
        NSErrorAssign(error, errorForErrno(EISDIR, path, true, "Cannot write"));
        return false;
    }
    mode_t finalMode = PlatformSandbox::kFileMode;
    if (mode) {
        finalMode = *mode;
    } else if (struct stat st; ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        finalMode = st.st_mode & 07777 & ~PlatformSandbox::kCreationMask;
    }
    fs::path dir = target.parent_path();
    if (dir.empty()) dir = ".";
    std::string temp = dir.string();
    temp += "/.";
    temp += target.filename().string();
    temp += ".tmp-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        NSErrorAssign(error, errorForErrno(errno, path, true, "Cannot write"));
        return false;
    }
    // Held until the rename (closing the descriptor releases it).
    ::flock(fd, LOCK_EX);
    bool ok = ::fchmod(fd, finalMode) == 0 && writeAll(fd, bytes);
    int err = ok ? 0 : errno;
    if (ok && durability != Durability::Renamed && ::fsync(fd) != 0) ok = false, err = errno;
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) ok = false, err = errno;
    if (!ok) ::unlink(temp.c_str());
    if (::close(fd) != 0 && ok) ok = false, err = errno;  // after a rename, the file is already whole
    if (ok && durability == Durability::Flushed && !fsyncFolder(dir.string())) ok = false, err = errno;
    if (!ok) NSErrorAssign(error, errorForErrno(err, path, true, "Cannot write"));
    return ok;
}

bool PlatformFileIO::writeInPlace(const std::string& path, std::string_view bytes, NSErrorPtr* error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, PlatformSandbox::kFileMode);
    if (fd < 0) {
        NSErrorAssign(error, errorForErrno(errno, path, true, "Cannot write"));
        return false;
    }
    bool ok = writeAll(fd, bytes);
    int err = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) ok = false, err = errno;
    if (!ok) NSErrorAssign(error, errorForErrno(err, path, true, "Cannot write"));
    return ok;
}

std::string PlatformFileIO::setAside(const std::string& path) {
    for (int n = 1; n < 1000; ++n) {
        std::string aside = path;
        aside += ".corrupt";
        if (n > 1) {
            aside += '.';
            aside += std::to_string(n);
        }
        struct stat st;
        if (::lstat(aside.c_str(), &st) == 0) continue;
        return ::rename(path.c_str(), aside.c_str()) == 0 ? aside : std::string();
    }
    return std::string();
}

std::optional<std::string> PlatformFileIO::read(const std::string& path, NSErrorPtr* error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        NSErrorAssign(error, errorForErrno(errno, path, false, "Cannot read"));
        return std::nullopt;
    }
    struct stat st;
    int statError = ::fstat(fd, &st) != 0 ? errno : 0;
    if (statError == 0 && !S_ISREG(st.st_mode)) statError = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    if (statError != 0) {
        const int err = statError;
        ::close(fd);
        NSErrorAssign(error, errorForErrno(err, path, false, "Cannot read"));
        return std::nullopt;
    }
    std::string content;
    content.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            NSErrorAssign(error, errorForErrno(err, path, false, "Cannot read"));
            return std::nullopt;
        }
        if (n == 0) break;
        content.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return content;
}
