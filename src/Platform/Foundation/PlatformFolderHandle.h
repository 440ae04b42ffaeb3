#pragma once
#include <string>
#include <string_view>
#include <unordered_set>

// An open folder. Paths below it are resolved from the open folder, so work on
// many files of one deep tree does not walk the folder's own path again for
// each of them. A path is taken as below the folder even when it starts with
// "/" ("/a" is "a"), as the folder's path + "/" + path would be.
class PlatformFolderHandle {
public:
    // Opens path (links followed); isOpen() tells whether that worked.
    explicit PlatformFolderHandle(const std::string& path);
    ~PlatformFolderHandle();
    PlatformFolderHandle(const PlatformFolderHandle&) = delete;
    PlatformFolderHandle& operator=(const PlatformFolderHandle&) = delete;

    bool isOpen() const { return fd_ >= 0; }

    // Whether something is at relative (links followed, like
    // NSFileManager::fileExistsAtPath). False while the folder is not open.
    bool exists(std::string_view relative) const;
    // The paths of the files and folders below the folder, relative to it
    // ("a", "a/b.json"), read folder by folder: one listing per folder
    // instead of a look-up per file. Links and entries of unknown type are
    // left out (ask exists() for them); so is what cannot be read.
    std::unordered_set<std::string> filesAndFoldersBelow() const;
    // Makes the folder relative and every missing folder above it. True when
    // it is a folder afterwards; otherwise errno tells why.
    bool makeFolders(std::string_view relative) const;
    // Makes relative (below this folder) a hard link to sourceRelative below
    // source; the link itself is linked, not what it points at. False with
    // errno set when it failed (EEXIST: something is already at relative).
    bool linkFrom(const PlatformFolderHandle& source, std::string_view sourceRelative, std::string_view relative) const;

private:
    int fd_;
};
