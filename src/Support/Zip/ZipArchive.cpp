#include "Support/Zip/ZipArchive.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <system_error>

#include "Platform/Foundation/Json.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kReadChunk = 64 * 1024;
constexpr unsigned kUnixHost = 3;  // "version made by" high byte of archives made on Unix

NSErrorPtr makeError(long code, const std::string& description, const std::string& path = {}) {
    Json info = Json::object();
    info[NSLocalizedDescriptionKey] = description;
    if (!path.empty()) info[NSFilePathErrorKey] = path;
    return NSError::errorWithDomain(ZipArchiveErrorDomain, code, info);
}

// One entry of the archive being unpacked, after its name was checked.
struct PlannedEntry {
    std::string relativePath;  // without a trailing "/"
    bool directory = false;
    fs::path staged;  // where its bytes wait until everything was read
};

// Removes the staging folder however the extraction ends.
// and the destination folder too when the extraction made it and failed.
struct StagingFolder {
    fs::path path;
    fs::path madeDestination;  // cleared once the extraction succeeded
    ~StagingFolder() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
        if (!madeDestination.empty()) ::rmdir(madeDestination.c_str());
    }
};

struct UnzCloser {
    unzFile file;
    ~UnzCloser() {
        if (file) unzClose(file);
    }
};

// Whether any existing item on the way from the destination to the entry
// (the entry itself included when includeLeaf) is a symbolic link.
bool passesThroughSymbolicLink(const fs::path& destination, const std::string& relativePath, bool includeLeaf) {
    fs::path current = destination;
    std::size_t start = 0;
    while (start <= relativePath.size()) {
        const std::size_t slash = relativePath.find('/', start);
        const bool leaf = slash == std::string::npos;
        current /= relativePath.substr(start, leaf ? std::string::npos : slash - start);
        if (leaf && !includeLeaf) break;
        std::error_code ec;
        const auto status = fs::symlink_status(current, ec);
        if (!ec && fs::is_symlink(status)) return true;
        if (ec || !fs::exists(status)) break;  // nothing further down exists yet
        if (leaf) break;
        start = slash + 1;
    }
    return false;
}

bool isSymbolicLinkEntry(const unz_file_info64& info) {
    if ((info.version >> 8) != kUnixHost) return false;
    return ((info.external_fa >> 16) & S_IFMT) == S_IFLNK;
}

bool writeStaged(unzFile zip, const fs::path& target, const std::string& name, NSErrorPtr* error) {
    if (unzOpenCurrentFile(zip) != UNZ_OK) {
        NSErrorAssign(error, makeError(ZipArchiveErrorCorruptEntry, "cannot read the entry " + name));
        return false;
    }
    FILE* out = std::fopen(target.c_str(), "wb");
    if (!out) {
        unzCloseCurrentFile(zip);
        NSErrorAssign(error, makeError(ZipArchiveErrorWriteFailed, std::strerror(errno), target.string()));
        return false;
    }
    std::vector<char> buffer(kReadChunk);
    bool ok = true;
    long code = 0;
    std::string what;
    for (;;) {
        const int read = unzReadCurrentFile(zip, buffer.data(), static_cast<unsigned>(buffer.size()));
        if (read == 0) break;
        if (read < 0) {
            ok = false;
            code = ZipArchiveErrorCorruptEntry;
            what = "cannot read the entry " + name;
            break;
        }
        if (std::fwrite(buffer.data(), 1, static_cast<std::size_t>(read), out) != static_cast<std::size_t>(read)) {
            ok = false;
            code = ZipArchiveErrorWriteFailed;
            what = std::strerror(errno);
            break;
        }
    }
    if (std::fclose(out) != 0 && ok) {
        ok = false;
        code = ZipArchiveErrorWriteFailed;
        what = std::strerror(errno);
    }
    const int closed = unzCloseCurrentFile(zip);  // reports a checksum mismatch
    if (ok && closed != UNZ_OK) {
        ok = false;
        code = ZipArchiveErrorCorruptEntry;
        what = "the entry " + name + " is corrupt";
    }
    if (!ok) NSErrorAssign(error, makeError(code, what, target.string()));
    return ok;
}

// The first entry whose place clashes with another entry or with what
// already stands in the destination: a file where a folder must go (the file
// "a" and the entry "a/b"), or a folder where a file must go. Found before
// anything is written, so that such an archive changes nothing. Empty when
// every entry has its place.
std::string firstClashingEntry(const fs::path& root, const std::vector<PlannedEntry>& plan) {
    std::set<std::string> files;
    std::set<std::string> folders;
    for (const auto& entry : plan) {
        (entry.directory ? folders : files).insert(entry.relativePath);
        for (auto slash = entry.relativePath.find('/'); slash != std::string::npos;
             slash = entry.relativePath.find('/', slash + 1)) {
            folders.insert(entry.relativePath.substr(0, slash));
        }
    }
    for (const auto& file : files) {
        if (folders.count(file)) return file;
        std::error_code ec;
        if (fs::is_directory(fs::symlink_status(root / file, ec))) return file;
    }
    for (const auto& folder : folders) {
        std::error_code ec;
        const auto status = fs::symlink_status(root / folder, ec);
        if (fs::exists(status) && !fs::is_directory(status)) return folder;
    }
    return {};
}

// What the moves into place changed, so that a failure part way can put the
// destination back as it was.
struct UnzipPlacement {
    std::vector<fs::path> createdFolders;                    // in the order made
    std::vector<std::pair<fs::path, fs::path>> placedFiles;  // target, its old file kept aside (or empty)

    // Makes the folder and the missing folders above it, each one recorded.
    bool makeFolder(const fs::path& root, const std::string& relativePath) {
        fs::path current = root;
        std::size_t start = 0;
        for (;;) {
            const auto slash = relativePath.find('/', start);
            current /= relativePath.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            std::error_code ec;
            if (!fs::is_directory(fs::symlink_status(current, ec))) {
                if (!fs::create_directory(current, ec) || ec) return false;
                createdFolders.push_back(current);
            }
            if (slash == std::string::npos) return true;
            start = slash + 1;
        }
    }

    // Undoes every move and folder, newest first.
    void rollBack() {
        for (auto it = placedFiles.rbegin(); it != placedFiles.rend(); ++it) {
            if (it->second.empty()) {
                ::unlink(it->first.c_str());
            } else {
                std::rename(it->second.c_str(), it->first.c_str());
            }
        }
        for (auto it = createdFolders.rbegin(); it != createdFolders.rend(); ++it) ::rmdir(it->c_str());
    }
};

}  // namespace

bool ZipArchive::isContainedRelativePath(const std::string& relativePath) {
    if (relativePath.empty()) return false;
    if (relativePath.find('\\') != std::string::npos || relativePath.find('\0') != std::string::npos) return false;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = relativePath.find('/', start);
        const std::string component =
            relativePath.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (component.empty() || component == "." || component == "..") return false;
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
}

bool ZipArchive::unzipFileAtPath(const std::string& path, const std::string& destination, NSErrorPtr* error) {
    UnzCloser zip{unzOpen64(path.c_str())};
    if (!zip.file) {
        NSErrorAssign(error, makeError(ZipArchiveErrorCannotOpen, "not a readable zip archive", path));
        return false;
    }
    const fs::path root(destination);

    // First every name, before anything is written.
    std::vector<PlannedEntry> plan;
    for (int status = unzGoToFirstFile(zip.file); status != UNZ_END_OF_LIST_OF_FILE;
         status = unzGoToNextFile(zip.file)) {
        if (status != UNZ_OK) {
            NSErrorAssign(error, makeError(ZipArchiveErrorCannotOpen, "the archive's directory is corrupt", path));
            return false;
        }
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(zip.file, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
            NSErrorAssign(error, makeError(ZipArchiveErrorCannotOpen, "the archive's directory is corrupt", path));
            return false;
        }
        std::string name(info.size_filename, '\0');
        if (unzGetCurrentFileInfo64(zip.file, &info, name.data(), static_cast<uLong>(name.size() + 1), nullptr, 0,
                                    nullptr, 0) != UNZ_OK) {
            NSErrorAssign(error, makeError(ZipArchiveErrorCannotOpen, "the archive's directory is corrupt", path));
            return false;
        }
        PlannedEntry entry;
        entry.directory = !name.empty() && name.back() == '/';
        entry.relativePath = entry.directory ? name.substr(0, name.size() - 1) : name;
        const bool refused = !isContainedRelativePath(entry.relativePath) || isSymbolicLinkEntry(info) ||
                             passesThroughSymbolicLink(root, entry.relativePath, entry.directory);
        if (refused) {
            auto refusal = makeError(ZipArchiveErrorRefusedEntry, "the entry \"" + name + "\" leaves the folder", path);
            NSErrorAssign(error, refusal);
            return false;
        }
        if (info.flag & 1u) {
            NSErrorAssign(error,
                          makeError(ZipArchiveErrorUnsupportedEntry, "the entry " + name + " is encrypted", path));
            return false;
        }
        plan.push_back(std::move(entry));
    }

    if (const auto clash = firstClashingEntry(root, plan); !clash.empty()) {
        NSErrorAssign(error,
                      makeError(ZipArchiveErrorWriteFailed,
                                "the entry \"" + clash + "\" clashes with a file or folder of the same name", path));
        return false;
    }

    // Then every file's bytes, into a staging folder beside their places.
    std::error_code ec;
    const bool rootExisted = fs::is_directory(root, ec);
    fs::create_directories(root, ec);
    if (ec || !fs::is_directory(root)) {
        NSErrorAssign(error, makeError(ZipArchiveErrorWriteFailed, "cannot create the folder", destination));
        return false;
    }
    std::string pattern = (root / ".unzip-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        NSErrorAssign(error, makeError(ZipArchiveErrorWriteFailed, std::strerror(errno), destination));
        return false;
    }
    StagingFolder staging{fs::path(pattern), rootExisted ? fs::path() : root};
    std::size_t index = 0;
    int status = unzGoToFirstFile(zip.file);
    for (auto& entry : plan) {
        if (status != UNZ_OK) {
            NSErrorAssign(error, makeError(ZipArchiveErrorCorruptEntry, "the archive's directory is corrupt", path));
            return false;
        }
        if (!entry.directory) {
            entry.staged = staging.path / std::to_string(index++);
            if (!writeStaged(zip.file, entry.staged, entry.relativePath, error)) return false;
        }
        status = unzGoToNextFile(zip.file);
    }

    // Last, each into its place by one rename; an old file there is first
    // linked into the staging folder, so a failure part way can put every
    // file and folder back.
    UnzipPlacement placement;
    const auto fail = [&](const std::string& what, const fs::path& where) {
        placement.rollBack();
        NSErrorAssign(error, makeError(ZipArchiveErrorWriteFailed, what, where.string()));
        return false;
    };
    std::size_t kept = 0;
    for (const auto& entry : plan) {
        const fs::path target = root / entry.relativePath;
        const auto slash = entry.relativePath.rfind('/');
        const std::string folder = entry.directory              ? entry.relativePath
                                   : slash == std::string::npos ? std::string()
                                                                : entry.relativePath.substr(0, slash);
        if (!folder.empty() && !placement.makeFolder(root, folder))
            return fail("cannot create the folder", root / folder);
        if (entry.directory) continue;
        fs::path old;
        if (fs::exists(fs::symlink_status(target, ec))) {
            old = staging.path / ("old-" + std::to_string(kept++));
            if (::link(target.c_str(), old.c_str()) != 0) return fail(std::strerror(errno), target);
        }
        if (std::rename(entry.staged.c_str(), target.c_str()) != 0) return fail(std::strerror(errno), target);
        placement.placedFiles.emplace_back(target, old);
    }
    staging.madeDestination.clear();
    return true;
}

bool ZipArchive::createZipFileAtPath(const std::string& path, const std::vector<ZipArchiveEntry>& entries,
                                     NSErrorPtr* error) {
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!zip) {
        NSErrorAssign(error, makeError(ZipArchiveErrorWriteFailed, "cannot create the archive", path));
        return false;
    }
    bool ok = true;
    for (const auto& entry : entries) {
        const bool directory = !entry.name.empty() && entry.name.back() == '/';
        zip_fileinfo info{};
        info.tmz_date.tm_year = 1980;
        info.tmz_date.tm_mday = 1;
        uLong mode = directory ? (S_IFDIR | 0755) : entry.symbolicLink ? (S_IFLNK | 0777) : (S_IFREG | 0644);
        info.external_fa = mode << 16;
        if (directory) info.external_fa |= 0x10;  // the DOS folder attribute
        const int level = directory ? 0 : Z_DEFAULT_COMPRESSION;
        const int method = directory ? 0 : Z_DEFLATED;
        const int zip64 = entry.data.size() >= 0xffffffffu ? 1 : 0;
        if (zipOpenNewFileInZip4_64(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method, level, 0,
                                    -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, (kUnixHost << 8) | 20, 0,
                                    zip64) != ZIP_OK) {
            ok = false;
            break;
        }
        // zipWriteInFileInZip takes at most 4 GB at a time.
        std::size_t written = 0;
        while (ok && written < entry.data.size()) {
            const std::size_t chunk = std::min<std::size_t>(entry.data.size() - written, 1u << 30);
            ok = zipWriteInFileInZip(zip, entry.data.data() + written, static_cast<unsigned>(chunk)) == ZIP_OK;
            written += chunk;
        }
        if (zipCloseFileInZip(zip) != ZIP_OK) ok = false;
        if (!ok) break;
    }
    if (zipClose(zip, nullptr) != ZIP_OK) ok = false;
    if (!ok) {
        std::error_code ec;
        fs::remove(path, ec);
        NSErrorAssign(error, makeError(ZipArchiveErrorWriteFailed, "cannot write the archive", path));
    }
    return ok;
}

bool ZipArchive::createZipFileAtPath(const std::string& path, const std::string& folder, NSErrorPtr* error) {
    std::vector<std::string> names;
    std::error_code ec;
    const fs::path root(folder);
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_regular_file()) names.push_back(it->path().lexically_relative(root).generic_string());
    }
    if (ec) {
        NSErrorAssign(error, makeError(ZipArchiveErrorWriteFailed, "cannot list the folder", folder));
        return false;
    }
    std::sort(names.begin(), names.end());
    std::vector<ZipArchiveEntry> entries;
    entries.reserve(names.size());
    for (auto& name : names) {
        ZipArchiveEntry entry;
        FILE* in = std::fopen((root / name).c_str(), "rb");
        if (!in) {
            NSErrorAssign(error, makeError(ZipArchiveErrorWriteFailed, std::strerror(errno), (root / name).string()));
            return false;
        }
        std::vector<std::uint8_t> buffer(kReadChunk);
        std::size_t read;
        while ((read = std::fread(buffer.data(), 1, buffer.size(), in)) > 0) {
            entry.data.insert(entry.data.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(read));
        }
        const bool failed = std::ferror(in) != 0;
        std::fclose(in);
        if (failed) {
            NSErrorAssign(error, makeError(ZipArchiveErrorWriteFailed, "cannot read the file", (root / name).string()));
            return false;
        }
        entry.name = std::move(name);
        entries.push_back(std::move(entry));
    }
    return createZipFileAtPath(path, entries, error);
}
