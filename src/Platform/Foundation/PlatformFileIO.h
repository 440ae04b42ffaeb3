#pragma once
#include <sys/types.h>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/Foundation/NSError.h"

// The file reads and writes every store of the platform goes through.
class PlatformFileIO {
public:
    // How far an atomic write goes before it answers.
    enum class Durability {
        // Renamed into place: a crash of the process leaves the old or the new
        // file; a power loss may lose the write (or, on some file systems,
        // leave an empty file for a new name).
        Renamed,
        // The data is flushed (fsync) before the rename and the folder after
        // it: once the call answers, a power loss keeps the new file.
        Flushed,
        // The data is flushed before the rename, the folder is not: for a
        // store that writes several files of one folder in one call and
        // answers only after a Flushed write into that folder, whose folder
        // flush keeps this file's name too.
        DataFlushed,
    };

    // Writes bytes to a temporary file ".<name>.tmp-XXXXXX" beside path and
    // renames it over path, so that readers see either the old content or the
    // new one, never a part. The new file gets `mode` when given; otherwise the
    // owner's bits of the file it replaces, or 0600 for a new file (the
    // device's files are the user's alone: PlatformSandbox). The temporary file
    // is locked (flock) until it was renamed, so removeStaleTemporaries can tell
    // a live write from a dead one.
    static bool writeAtomically(const std::string& path, std::string_view bytes, std::optional<mode_t> mode,
                                NSErrorPtr* error = nullptr, Durability durability = Durability::Renamed);
    // Removes the temporary files that atomic writes to path left behind when
    // their process died (".<name>.tmp-XXXXXX" beside path, not locked by a
    // live write). Answers how many were removed.
    static int removeStaleTemporaries(const std::string& path);
    // Whether a file name is one of writeAtomically's temporary names (for any target).
    static bool isTemporaryName(std::string_view fileName);
    // Writes in place (truncate, then write).
    static bool writeInPlace(const std::string& path, std::string_view bytes, NSErrorPtr* error = nullptr);
    // The whole content of a regular file (links followed).
    static std::optional<std::string> read(const std::string& path, NSErrorPtr* error = nullptr);

    // Renames a file that cannot be used to the first free
    // "<path>.corrupt", "<path>.corrupt.2", … so that it is kept, not lost.
    // Answers the new path (empty when the rename failed).
    static std::string setAside(const std::string& path);

    // An error of the Cocoa domain for a failed system call on path
    // (errno value err), with the POSIX error as its underlying error.
    static NSErrorPtr errorForErrno(int err, const std::string& path, bool writing, const std::string& what);
};
