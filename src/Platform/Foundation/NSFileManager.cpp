#include "Platform/Foundation/NSFileManager.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <mutex>

#include "Platform/Foundation/PlatformFileIO.h"
#include "Platform/Foundation/PlatformSandbox.h"

namespace fs = std::filesystem;

namespace {

std::mutex gFreeSpaceMutex;
std::optional<std::uint64_t> gSimulatedFreeSpace;

bool failWith(NSErrorPtr* error, int err, const std::string& path, bool writing, const std::string& what) {
    NSErrorAssign(error, PlatformFileIO::errorForErrno(err, path, writing, what));
    return false;
}

bool itemExists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// Copies one item (links as links, folders whole). On failure *failedPath
// names the item that could not be copied.
bool copyItem(const fs::path& src, const fs::path& dst, std::error_code& ec, fs::path& failedPath) {
    const fs::file_status status = fs::symlink_status(src, ec);
    if (ec) {
        failedPath = src;
        return false;
    }
    switch (status.type()) {
        case fs::file_type::symlink: {
            const fs::path target = fs::read_symlink(src, ec);
            if (!ec) fs::create_symlink(target, dst, ec);
            break;
        }
        case fs::file_type::regular:
            fs::copy_file(src, dst, fs::copy_options::none, ec);
            break;
        case fs::file_type::directory: {
            if (!fs::create_directory(dst, src, ec) && !ec) ec = std::make_error_code(std::errc::file_exists);
            if (ec) break;
            fs::directory_iterator it(src, ec), end;
            for (; !ec && it != end; it.increment(ec)) {
                if (!copyItem(it->path(), dst / it->path().filename(), ec, failedPath)) return false;
            }
            break;
        }
        default:
            ec = std::make_error_code(std::errc::not_supported);
    }
    // A copy is the user's alone, whatever its source allowed (the bundle's
    // files are readable by everyone).
    if (!ec && status.type() != fs::file_type::symlink) {
        fs::permissions(dst, fs::perms::group_all | fs::perms::others_all, fs::perm_options::remove, ec);
    }
    if (ec) failedPath = src;
    return !ec;
}

}  // namespace

std::shared_ptr<NSFileManager> NSFileManager::defaultManager() {
    // Never destroyed: queue threads (caches writing their files) may still ask
    // for it while the process runs its exit handlers.
    static const auto* manager = new std::shared_ptr<NSFileManager>(std::make_shared<NSFileManager>());
    return *manager;
}

bool NSFileManager::fileExistsAtPath(const std::string& path, bool* isDirectory) const {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return false;
    if (isDirectory) *isDirectory = S_ISDIR(st.st_mode);
    return true;
}

bool NSFileManager::isDeletableFileAtPath(const std::string& path) const {
    if (!itemExists(path)) return false;
    fs::path parent = fs::path(path).parent_path();
    if (parent.empty()) parent = ".";
    return ::access(parent.c_str(), W_OK | X_OK) == 0;
}

bool NSFileManager::createDirectoryAtPath(const std::string& path, bool withIntermediateDirectories,
                                          NSErrorPtr* error) {
    if (withIntermediateDirectories) {
        bool isDirectory = false;
        if (fileExistsAtPath(path, &isDirectory) && isDirectory) return true;
        std::error_code ec;
        fs::create_directories(path, ec);
        if (ec) return failWith(error, ec.value(), path, true, "Cannot create the folder");
        return true;
    }
    if (::mkdir(path.c_str(), PlatformSandbox::kFolderMode) != 0)
        return failWith(error, errno, path, true, "Cannot create the folder");
    return true;
}

bool NSFileManager::createFileAtPath(const std::string& path, const NSData& contents, NSErrorPtr* error) {
    return writeDataToFile(contents, path, true, error);
}

std::optional<NSData> NSFileManager::contentsAtPath(const std::string& path) const {
    return dataWithContentsOfFile(path);
}

bool NSFileManager::removeItemAtPath(const std::string& path, NSErrorPtr* error) {
    if (!itemExists(path)) return failWith(error, errno, path, true, "Cannot remove");
    std::error_code ec;
    fs::remove_all(path, ec);
    if (ec) return failWith(error, ec.value(), path, true, "Cannot remove");
    return true;
}

bool NSFileManager::copyItemAtPath(const std::string& srcPath, const std::string& dstPath, NSErrorPtr* error) {
    if (!itemExists(srcPath)) return failWith(error, errno, srcPath, false, "Cannot copy");
    if (itemExists(dstPath)) return failWith(error, EEXIST, dstPath, true, "Cannot copy to");
    std::error_code ec;
    fs::path failedPath;
    if (copyItem(srcPath, dstPath, ec, failedPath)) return true;
    std::error_code ignored;
    fs::remove_all(dstPath, ignored);
    return failWith(error, ec.value(), failedPath.string(), true, "Cannot copy");
}

bool NSFileManager::moveItemAtPath(const std::string& srcPath, const std::string& dstPath, NSErrorPtr* error) {
    if (!itemExists(srcPath)) return failWith(error, errno, srcPath, true, "Cannot move");
    if (itemExists(dstPath)) return failWith(error, EEXIST, dstPath, true, "Cannot move to");
    if (::rename(srcPath.c_str(), dstPath.c_str()) == 0) return true;
    if (errno != EXDEV) return failWith(error, errno, srcPath, true, "Cannot move");
    return copyItemAtPath(srcPath, dstPath, error) && removeItemAtPath(srcPath, error);
}

bool NSFileManager::replaceItemAtPath(const std::string& path, const std::string& newItemPath, NSErrorPtr* error) {
    if (!itemExists(newItemPath)) return failWith(error, errno, newItemPath, true, "Cannot move");
    if (::rename(newItemPath.c_str(), path.c_str()) != 0) return failWith(error, errno, path, true, "Cannot replace");
    return true;
}

bool NSFileManager::createSymbolicLinkAtPath(const std::string& path, const std::string& destinationPath,
                                             NSErrorPtr* error) {
    if (::symlink(destinationPath.c_str(), path.c_str()) != 0)
        return failWith(error, errno, path, true, "Cannot create the link");
    return true;
}

std::optional<std::string> NSFileManager::destinationOfSymbolicLinkAtPath(const std::string& path,
                                                                          NSErrorPtr* error) const {
    std::error_code ec;
    const fs::path target = fs::read_symlink(path, ec);
    if (ec) {
        failWith(error, ec.value(), path, false, "Cannot read the link");
        return std::nullopt;
    }
    return target.string();
}

std::optional<std::vector<std::string>> NSFileManager::contentsOfDirectoryAtPath(const std::string& path,
                                                                                 NSErrorPtr* error) const {
    std::error_code ec;
    std::vector<std::string> names;
    fs::directory_iterator it(path, ec), end;
    for (; !ec && it != end; it.increment(ec)) names.push_back(it->path().filename().string());
    if (ec) {
        failWith(error, ec.value(), path, false, "Cannot list the folder");
        return std::nullopt;
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<NSFileAttributes> NSFileManager::attributesOfItemAtPath(const std::string& path,
                                                                      NSErrorPtr* error) const {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) {
        failWith(error, errno, path, false, "Cannot read the attributes of");
        return std::nullopt;
    }
    NSFileAttributes attributes;
    attributes.fileSize = static_cast<std::uint64_t>(st.st_size);
    attributes.modificationDate = static_cast<double>(st.st_mtim.tv_sec) + st.st_mtim.tv_nsec / 1e9;
    attributes.posixPermissions = st.st_mode & 07777;
    // The birth time where the file system keeps one; else the older of the
    // change and modification times.
    attributes.creationDate =
        std::min(attributes.modificationDate, static_cast<double>(st.st_ctim.tv_sec) + st.st_ctim.tv_nsec / 1e9);
    struct statx stx;
    if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME, &stx) == 0 && (stx.stx_mask & STATX_BTIME)) {
        attributes.creationDate = static_cast<double>(stx.stx_btime.tv_sec) + stx.stx_btime.tv_nsec / 1e9;
    }
    attributes.fileType = S_ISREG(st.st_mode)   ? NSFileTypeRegular
                          : S_ISDIR(st.st_mode) ? NSFileTypeDirectory
                          : S_ISLNK(st.st_mode) ? NSFileTypeSymbolicLink
                                                : NSFileTypeUnknown;
    return attributes;
}

std::optional<NSFileSystemAttributes> NSFileManager::attributesOfFileSystemForPath(const std::string& path,
                                                                                   NSErrorPtr* error) const {
    struct statvfs vfs;
    if (::statvfs(path.c_str(), &vfs) != 0) {
        failWith(error, errno, path, false, "Cannot read the file system of");
        return std::nullopt;
    }
    NSFileSystemAttributes attributes;
    attributes.systemSize = static_cast<std::uint64_t>(vfs.f_blocks) * vfs.f_frsize;
    attributes.systemFreeSize = static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize;
    std::lock_guard<std::mutex> lock(gFreeSpaceMutex);
    if (gSimulatedFreeSpace) attributes.systemFreeSize = *gSimulatedFreeSpace;
    return attributes;
}

void NSFileManager::setSimulatedFreeSpace(std::optional<std::uint64_t> bytes) {
    std::lock_guard<std::mutex> lock(gFreeSpaceMutex);
    gSimulatedFreeSpace = bytes;
}

bool writeDataToFile(const NSData& data, const std::string& path, bool atomically, NSErrorPtr* error) {
    const std::string_view bytes(reinterpret_cast<const char*>(data.data()), data.size());
    return writeStringToFile(bytes, path, atomically, error);
}

bool writeStringToFile(std::string_view text, const std::string& path, bool atomically, NSErrorPtr* error) {
    return atomically ? PlatformFileIO::writeAtomically(path, text, std::nullopt, error)
                      : PlatformFileIO::writeInPlace(path, text, error);
}

std::optional<NSData> dataWithContentsOfFile(const std::string& path, NSErrorPtr* error) {
    auto content = PlatformFileIO::read(path, error);
    if (!content) return std::nullopt;
    return NSData(content->begin(), content->end());
}
