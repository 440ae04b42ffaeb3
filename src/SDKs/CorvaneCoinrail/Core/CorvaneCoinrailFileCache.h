#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSObject.h"

// One object (a dictionary of property-list values) kept in one file of a
// platform directory (NSSearchPathDirectory code; 13 is the caches folder).
//
// File format: an unsigned 64-bit length L in the device's byte order
// (little-endian), then L bytes of the archived object. The archive is the
// object's XML property list (the platform's property-list writer). An empty
// file holds nothing. Writes replace the file atomically, so a crash leaves
// the old content or the new one.
//
// Main thread only.
class CorvaneCoinrailFileCache : public NSObject {
public:
    static constexpr unsigned long kCachesDirectory = 13;

    static std::shared_ptr<CorvaneCoinrailFileCache> initWithFilename(const std::string& filename,
                                                                      unsigned long searchDirectory,
                                                                      bool enableBackupWithIcloud);
    CorvaneCoinrailFileCache(std::string filename, unsigned long searchDirectory, bool enableBackupWithIcloud);

    unsigned long searchDirectory = kCachesDirectory;
    std::string filename;
    bool enableBackupWithIcloud = false;

    // The file's path, found (and the file created empty) on first use; none
    // when it cannot be made.
    std::optional<std::string> filePathString();
    std::optional<std::string> getFilePath(const std::string& name);
    // The platform has no backup-exclusion flag yet: false for a missing file
    // and for the caches folder (never backed up), else false with a log line.
    bool addSkipBackupAttributeToItemAtPath(const std::string& path);

    // False when there is no path, the object cannot be archived or the file
    // cannot be written.
    bool updateFileInfoWithDict(const Json& object);
    // Null for an empty, short or unreadable file.
    Json getFileInfo();
    // Empties the file; false when there is no path or it cannot be written.
    bool reset();

private:
    std::optional<std::string> filePathString_;
};
