#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Foundation/NSData.h"
#include "Platform/Foundation/NSError.h"
#include "Platform/Foundation/NSObject.h"

// File types of NSFileAttributes::fileType.
inline constexpr const char* NSFileTypeRegular = "NSFileTypeRegular";
inline constexpr const char* NSFileTypeDirectory = "NSFileTypeDirectory";
inline constexpr const char* NSFileTypeSymbolicLink = "NSFileTypeSymbolicLink";
inline constexpr const char* NSFileTypeUnknown = "NSFileTypeUnknown";

// An item's own attributes (a symbolic link is not followed).
struct NSFileAttributes {
    std::uint64_t fileSize = 0;
    double modificationDate = 0;  // seconds since 1970
    double creationDate = 0;      // seconds since 1970
    std::string fileType;         // one of the NSFileType… texts
    unsigned posixPermissions = 0;
};

struct NSFileSystemAttributes {
    std::uint64_t systemSize = 0;
    std::uint64_t systemFreeSize = 0;  // bytes available to the app
};

// File operations on paths (UTF-8 text). Failures answer false / none and
// set *error (Cocoa domain, the POSIX error as its underlying error); nothing
// throws. Safe to use from any thread.
class NSFileManager : public NSObject {
public:
    static std::shared_ptr<NSFileManager> defaultManager();

    // Follows symbolic links: a dangling link does not exist.
    bool fileExistsAtPath(const std::string& path, bool* isDirectory = nullptr) const;
    // Whether the item (not followed) exists and its folder lets it be removed.
    bool isDeletableFileAtPath(const std::string& path) const;

    // With intermediate folders an existing folder is a success; without them
    // an existing item is NSFileWriteFileExistsError and a missing parent
    // NSFileNoSuchFileError.
    bool createDirectoryAtPath(const std::string& path, bool withIntermediateDirectories, NSErrorPtr* error = nullptr);
    // Creates or replaces a file, atomically.
    bool createFileAtPath(const std::string& path, const NSData& contents, NSErrorPtr* error = nullptr);
    std::optional<NSData> contentsAtPath(const std::string& path) const;

    // Removes a file, a link (not its destination) or a folder with all it holds.
    bool removeItemAtPath(const std::string& path, NSErrorPtr* error = nullptr);
    // Copies a file, a link (as a link) or a whole folder. Fails with
    // NSFileWriteFileExistsError when something stands at the destination;
    // a copy that fails part-way is removed again.
    bool copyItemAtPath(const std::string& srcPath, const std::string& dstPath, NSErrorPtr* error = nullptr);
    // Renames; fails with NSFileWriteFileExistsError when something stands
    // at the destination. Across file systems: copy, then remove.
    bool moveItemAtPath(const std::string& srcPath, const std::string& dstPath, NSErrorPtr* error = nullptr);
    // Moves newItemPath over path in one step (rename(2)): readers see the old
    // item or the new one, never nothing. Both must be on one file system; a
    // folder can only replace an empty folder. This is how a symbolic link is
    // switched atomically: create the new link beside it, then replace.
    bool replaceItemAtPath(const std::string& path, const std::string& newItemPath, NSErrorPtr* error = nullptr);

    bool createSymbolicLinkAtPath(const std::string& path, const std::string& destinationPath,
                                  NSErrorPtr* error = nullptr);
    std::optional<std::string> destinationOfSymbolicLinkAtPath(const std::string& path,
                                                               NSErrorPtr* error = nullptr) const;

    // Names of the folder's entries (no "." or ".."), sorted.
    std::optional<std::vector<std::string>> contentsOfDirectoryAtPath(const std::string& path,
                                                                      NSErrorPtr* error = nullptr) const;
    std::optional<NSFileAttributes> attributesOfItemAtPath(const std::string& path, NSErrorPtr* error = nullptr) const;
    // Sizes of the file system holding path (statvfs); the free size is the
    // simulated one while set.
    std::optional<NSFileSystemAttributes> attributesOfFileSystemForPath(const std::string& path,
                                                                        NSErrorPtr* error = nullptr) const;

    // Tests: the free size every file system reports (none: the real one).
    static void setSimulatedFreeSpace(std::optional<std::uint64_t> bytes);
};

// Writes data to a file; atomically: through a temporary file renamed over
// the path, so that a reader never sees a part.
bool writeDataToFile(const NSData& data, const std::string& path, bool atomically, NSErrorPtr* error = nullptr);
bool writeStringToFile(std::string_view text, const std::string& path, bool atomically, NSErrorPtr* error = nullptr);
std::optional<NSData> dataWithContentsOfFile(const std::string& path, NSErrorPtr* error = nullptr);
