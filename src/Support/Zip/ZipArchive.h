#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/NSData.h"
#include "Platform/Foundation/NSError.h"

// Errors of the zip helper (domain ZipArchiveErrorDomain).
inline constexpr const char* ZipArchiveErrorDomain = "ZipArchiveErrorDomain";
enum : long {
    ZipArchiveErrorCannotOpen = 1,        // the archive is missing or is not a zip file
    ZipArchiveErrorRefusedEntry = 2,      // an entry would leave the destination folder (the name is in the user info)
    ZipArchiveErrorCorruptEntry = 3,      // an entry cannot be read, or its checksum does not match
    ZipArchiveErrorWriteFailed = 4,       // a file or folder could not be written, or names clash
    ZipArchiveErrorUnsupportedEntry = 5,  // an encrypted entry
    ZipArchiveErrorNameTooLong = 6,       // a name component, or the whole path, is longer than the file system allows
};

// What an archive's directory declares (see ZipArchive::checkFileAtPath).
struct ZipArchiveDirectory {
    std::size_t entries = 0;
    std::uint64_t declaredBytes = 0;  // the file entries' unpacked sizes, added up (saturating)
};

// One entry to put in a new archive. A name ending in "/" is a folder entry
// (no data). symbolicLink: a Unix symbolic link whose target is `data`.
struct ZipArchiveEntry {
    std::string name;
    NSData data;
    bool symbolicLink = false;
};

// Unpacking and packing of zip archives, over minizip.
//
// Unpacking never writes outside the destination folder. Every entry name is
// checked before anything is written; the whole extraction is refused when
// one entry would leave the folder: an absolute name, a ".." component, a
// backslash, a symbolic-link entry, or a path through a symbolic link that
// already stands inside the folder. Files are first unpacked into a staging
// folder inside the destination and moved into place only once every entry
// was read and checked, each by one rename; so a reader of the destination
// sees every file either old or new, never half written. A failed unpacking
// changes nothing: names that clash (the file "a" and the entry "a/b", a
// file entry where a folder stands, a folder entry where a file stands) are
// refused before anything is written, and a failure while moving into place
// puts back every file replaced and removes every folder made.
//
// Names the destination's file system cannot hold are refused before any
// entry's bytes are read: a component longer than its NAME_MAX, or a whole
// path (destination + "/" + name) that does not fit its PATH_MAX; this also
// bounds how deep a name can go. Checking the names costs time and memory in
// proportion to their total length: each distinct folder of the archive is
// looked at once, however many entries lie below it and however deep.
class ZipArchive {
public:
    ZipArchive() = delete;

    // Unpacks the archive into the folder (created when missing). False and
    // *error when the archive cannot be read, an entry is refused or a file
    // cannot be written.
    static bool unzipFileAtPath(const std::string& path, const std::string& destination, NSErrorPtr* error = nullptr);
    // Every check unzipFileAtPath makes before it reads an entry's bytes
    // (names that leave the folder, symbolic links, encryption, names too
    // long for the file system, clashes among the entries and with what
    // stands in the destination), writing nothing. What the directory
    // declares, or none and *error as unzipFileAtPath would report it.
    static std::optional<ZipArchiveDirectory> checkFileAtPath(const std::string& path, const std::string& destination,
                                                              NSErrorPtr* error = nullptr);

    // Writes a new archive (replacing any file at path) holding the entries
    // in order, compressed with deflate. Names are written as given, so tests
    // can make hostile archives.
    static bool createZipFileAtPath(const std::string& path, const std::vector<ZipArchiveEntry>& entries,
                                    NSErrorPtr* error = nullptr);
    // An archive of every regular file below the folder, named by its path
    // relative to the folder ("/"-separated), in sorted order.
    static bool createZipFileAtPath(const std::string& path, const std::string& folder, NSErrorPtr* error = nullptr);

    // Whether a "/"-separated relative path stays inside the folder it is
    // relative to: not empty, not absolute, no empty, "." or ".." component,
    // no backslash and no NUL.
    static bool isContainedRelativePath(const std::string& relativePath);
};
