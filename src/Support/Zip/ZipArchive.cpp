#include "Support/Zip/ZipArchive.h"

#include <fcntl.h>
#include <limits.h>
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
#include <limits>
#include <optional>
#include <system_error>
#include <unordered_map>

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
    std::string name;          // as the archive spells it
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

// A problem found in the archive's names: the error code and its text.
struct NameProblem {
    long code;
    std::string description;
};

// The longest names the destination's file system holds: asked of the
// destination, or of the nearest folder above it that exists.
struct NameLimits {
    std::size_t pathMax = PATH_MAX;  // a whole path, its terminating NUL included
    std::size_t nameMax = NAME_MAX;  // one component
};

NameLimits nameLimitsAt(const std::string& destination) {
    std::string existing = destination.empty() ? std::string(".") : destination;
    struct stat st;
    while (::stat(existing.c_str(), &st) != 0 && existing != "/" && existing != ".") {
        const auto slash = existing.find_last_of('/');
        existing = slash == std::string::npos ? std::string(".")
                   : slash == 0               ? std::string("/")
                                              : existing.substr(0, slash);
    }
    NameLimits limits;
    if (const long value = ::pathconf(existing.c_str(), _PC_PATH_MAX); value > 0) limits.pathMax = std::size_t(value);
    if (const long value = ::pathconf(existing.c_str(), _PC_NAME_MAX); value > 0) limits.nameMax = std::size_t(value);
    return limits;
}

// Whether destination + "/" + relativePath and each of its components fit
// the file system. The whole path bounds how deep a name can go.
bool fitsFileSystem(const std::string& destination, const std::string& relativePath, const NameLimits& limits) {
    if (destination.size() + 1 + relativePath.size() + 1 > limits.pathMax) return false;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = relativePath.find('/', start);
        const std::size_t end = slash == std::string::npos ? relativePath.size() : slash;
        if (end - start > limits.nameMax) return false;
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
}

// A name in an error text: a hostile one may be tens of kilobytes long, so a
// long one is cut (before a UTF-8 sequence, never inside one).
std::string quotedName(const std::string& name) {
    constexpr std::size_t kShown = 120;
    if (name.size() <= kShown) return "\"" + name + "\"";
    std::size_t cut = kShown;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    return "\"" + name.substr(0, cut) + "...\"";
}

// The entries' names as a tree of path components in which every distinct
// folder or file is one node: built in time and memory proportional to the
// names' total length, however deep they go and however many entries share a
// folder. The file system is asked about a node only when its parent stands
// in the destination as a real folder, and always relative to the parent's
// open folder (FolderCursor), so what a deep name costs there grows with its
// depth, not with its square.
class EntryNameTree {
public:
    explicit EntryNameTree(const std::vector<PlannedEntry>& entries) {
        nodes_.emplace_back();  // the destination
        for (std::size_t index = 0; index < entries.size(); ++index) {
            const std::string& path = entries[index].relativePath;
            std::size_t current = 0;
            std::size_t start = 0;
            for (;;) {
                const std::size_t slash = path.find('/', start);
                const bool leaf = slash == std::string::npos;
                const std::size_t end = leaf ? path.size() : slash;
                const auto [it, added] =
                    children_.try_emplace(ChildKey{current, path.substr(start, end - start)}, nodes_.size());
                if (added) {
                    Node node;
                    node.parent = current;
                    node.entry = index;
                    node.start = start;
                    node.length = end;
                    nodes_.push_back(node);
                }
                current = it->second;
                Node& node = nodes_[current];
                if (!leaf || entries[index].directory) {
                    if (!node.folder) node.folderEntry = index;
                    node.folder = true;
                } else {
                    node.file = true;
                }
                if (leaf) break;
                start = slash + 1;
            }
        }
    }

    // The first name that passes through a symbolic link standing in the
    // destination (refused: it would leave the folder); otherwise the first
    // place where a file and a folder meet, among the entries (the file "a"
    // and the entry "a/b") or against what stands in the destination (a file
    // where a folder must go, or a folder where a file must go); none when
    // every entry has its place. Records which folders exist already.
    std::optional<NameProblem> firstProblem(const std::string& destination, const std::vector<PlannedEntry>& entries) {
        FolderCursor folders(*this, entries, destination);
        nodes_[0].folderOnDisk = folders.folderOf(0) >= 0;
        std::optional<NameProblem> clash;
        const auto noteClash = [&](std::size_t index) {
            if (clash) return;
            clash = NameProblem{ZipArchiveErrorWriteFailed, "the entry " + quotedName(pathOf(index, entries)) +
                                                                " clashes with a file or folder of the same name"};
        };
        for (std::size_t index = 1; index < nodes_.size(); ++index) {
            Node& node = nodes_[index];
            if (node.file && node.folder) noteClash(index);
            if (!nodes_[node.parent].folderOnDisk) continue;  // nothing of it can stand there
            const int parent = folders.folderOf(node.parent);
            struct stat st;
            if (parent < 0 || ::fstatat(parent, componentOf(index, entries).c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
                continue;
            }
            if (S_ISLNK(st.st_mode)) {
                // A file entry replaces the link itself; anything below it would be written through it.
                if (node.folder) {
                    return NameProblem{
                        ZipArchiveErrorRefusedEntry,
                        "the entry " + quotedName(entries[node.folderEntry].name) + " leaves the folder"};
                }
            } else if (S_ISDIR(st.st_mode)) {
                node.folderOnDisk = true;
                if (node.file) noteClash(index);
                if (node.folder) folders.enter(index, parent);
            } else if (node.folder) {
                noteClash(index);
            }
        }
        return clash;
    }

    // Makes every folder the entries need that does not stand in the
    // destination yet (a parent before its children); each one made is
    // added to made (see pathOf). False and *failed naming the folder that
    // could not be made.
    bool makeFolders(const std::string& destination, const std::vector<PlannedEntry>& entries,
                     std::vector<std::size_t>& made, std::string* failed) const {
        FolderCursor folders(*this, entries, destination);
        for (std::size_t index = 1; index < nodes_.size(); ++index) {
            const Node& node = nodes_[index];
            if (!node.folder || node.folderOnDisk) continue;
            const int parent = folders.folderOf(node.parent);
            const std::string component = componentOf(index, entries);
            struct stat st;
            if (parent >= 0 && ::mkdirat(parent, component.c_str(), 0777) == 0) {
                made.push_back(index);
            } else if (parent < 0 || errno != EEXIST ||
                       ::fstatat(parent, component.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode)) {
                *failed = destination + "/" + pathOf(index, entries);
                return false;
            }
            folders.enter(index, parent);
        }
        return true;
    }

    // The node's path relative to the destination.
    std::string pathOf(std::size_t index, const std::vector<PlannedEntry>& entries) const {
        return entries[nodes_[index].entry].relativePath.substr(0, nodes_[index].length);
    }

private:
    struct Node {
        std::size_t parent = 0;
        std::size_t entry = 0;        // an entry whose name reaches this node
        std::size_t start = 0;        // where its component starts in that entry's relative path
        std::size_t length = 0;       // of the path up to this node, in that entry's relative path
        bool file = false;            // a file entry ends here
        bool folder = false;          // a folder entry ends here, or an entry goes on below
        std::size_t folderEntry = 0;  // the first entry that needs it as a folder
        bool folderOnDisk = false;    // a real folder stands there (known after firstProblem)
    };
    struct ChildKey {
        std::size_t parent;
        std::string component;
        bool operator==(const ChildKey& other) const { return parent == other.parent && component == other.component; }
    };
    struct ChildKeyHash {
        std::size_t operator()(const ChildKey& key) const {
            return std::hash<std::string>()(key.component) ^ (key.parent * 0x9e3779b97f4a7c15ull);
        }
    };

    // Open folders of nodes, for the *at calls. The folder last entered stays
    // open, so a run of nodes each below the one before (the new folders of
    // one entry, however deep) costs one step each; any other node's folder is
    // opened from the destination by its path, which happens at most once per
    // entry. At most two descriptors are open.
    class FolderCursor {
    public:
        FolderCursor(const EntryNameTree& tree, const std::vector<PlannedEntry>& entries,
                     const std::string& destination)
            : tree_(tree), entries_(entries), root_(::open(destination.c_str(), kFlags)) {}
        ~FolderCursor() {
            if (fd_ >= 0) ::close(fd_);
            if (root_ >= 0) ::close(root_);
        }
        FolderCursor(const FolderCursor&) = delete;
        FolderCursor& operator=(const FolderCursor&) = delete;

        // The node's open folder (node 0: the destination); -1 when it cannot be opened.
        int folderOf(std::size_t index) {
            if (index == 0) return root_;
            if (index == node_ && fd_ >= 0) return fd_;
            if (root_ < 0) return -1;
            return keep(index, ::openat(root_, tree_.pathOf(index, entries_).c_str(), kFlags));
        }
        // Opens the node's folder from its parent's open folder, for the nodes below it.
        void enter(std::size_t index, int parent) {
            keep(index, ::openat(parent, componentOf(tree_, index, entries_).c_str(), kFlags));
        }

    private:
        static constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
        int keep(std::size_t index, int fd) {
            if (fd_ >= 0) ::close(fd_);
            node_ = index;
            fd_ = fd;
            return fd;
        }
        const EntryNameTree& tree_;
        const std::vector<PlannedEntry>& entries_;
        int root_;
        std::size_t node_ = 0;
        int fd_ = -1;
    };

    static std::string componentOf(const EntryNameTree& tree, std::size_t index,
                                   const std::vector<PlannedEntry>& entries) {
        const Node& node = tree.nodes_[index];
        return entries[node.entry].relativePath.substr(node.start, node.length - node.start);
    }
    std::string componentOf(std::size_t index, const std::vector<PlannedEntry>& entries) const {
        return componentOf(*this, index, entries);
    }

    std::vector<Node> nodes_;  // a parent before its children
    std::unordered_map<ChildKey, std::size_t, ChildKeyHash> children_;
};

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

// What the moves into place changed, so that a failure part way can put the
// destination back as it was.
struct UnzipPlacement {
    std::vector<std::size_t> createdFolders;                    // nodes of the name tree, in the order made
    std::vector<std::pair<std::string, fs::path>> placedFiles;  // target, its old file kept aside (or empty)

    // Undoes every move and folder, newest first.
    void rollBack(const std::string& destination, const EntryNameTree& names,
                  const std::vector<PlannedEntry>& entries) {
        for (auto it = placedFiles.rbegin(); it != placedFiles.rend(); ++it) {
            if (it->second.empty()) {
                ::unlink(it->first.c_str());
            } else {
                std::rename(it->second.c_str(), it->first.c_str());
            }
        }
        for (auto it = createdFolders.rbegin(); it != createdFolders.rend(); ++it) {
            ::rmdir((destination + "/" + names.pathOf(*it, entries)).c_str());
        }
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

namespace {

// The archive's entries, every name checked, before any entry's bytes are read.
struct UnzipPlan {
    std::vector<PlannedEntry> entries;
    std::optional<EntryNameTree> names;
    ZipArchiveDirectory directory;
};

// Reads every name of the archive's directory and checks it: it stays in the
// folder, fits the file system, is no symbolic link and not encrypted, passes
// through no link in the destination and clashes with nothing.
std::optional<UnzipPlan> planUnzip(unzFile zip, const std::string& path, const std::string& destination,
                                   NSErrorPtr* error) {
    const NameLimits limits = nameLimitsAt(destination);
    UnzipPlan plan;
    for (int status = unzGoToFirstFile(zip); status != UNZ_END_OF_LIST_OF_FILE; status = unzGoToNextFile(zip)) {
        if (status != UNZ_OK) {
            NSErrorAssign(error, makeError(ZipArchiveErrorCannotOpen, "the archive's directory is corrupt", path));
            return std::nullopt;
        }
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
            NSErrorAssign(error, makeError(ZipArchiveErrorCannotOpen, "the archive's directory is corrupt", path));
            return std::nullopt;
        }
        PlannedEntry entry;
        entry.name.assign(info.size_filename, '\0');
        if (unzGetCurrentFileInfo64(zip, &info, entry.name.data(), static_cast<uLong>(entry.name.size() + 1), nullptr,
                                    0, nullptr, 0) != UNZ_OK) {
            NSErrorAssign(error, makeError(ZipArchiveErrorCannotOpen, "the archive's directory is corrupt", path));
            return std::nullopt;
        }
        const std::string& name = entry.name;
        entry.directory = !name.empty() && name.back() == '/';
        entry.relativePath = entry.directory ? name.substr(0, name.size() - 1) : name;
        if (!ZipArchive::isContainedRelativePath(entry.relativePath) || isSymbolicLinkEntry(info)) {
            NSErrorAssign(error, makeError(ZipArchiveErrorRefusedEntry,
                                           "the entry " + quotedName(name) + " leaves the folder", path));
            return std::nullopt;
        }
        if (!fitsFileSystem(destination, entry.relativePath, limits)) {
            NSErrorAssign(error, makeError(ZipArchiveErrorNameTooLong,
                                           "the entry " + quotedName(name) + " (" + std::to_string(name.size()) +
                                               " bytes) has a name too long for the file system",
                                           path));
            return std::nullopt;
        }
        if (info.flag & 1u) {
            NSErrorAssign(error, makeError(ZipArchiveErrorUnsupportedEntry,
                                           "the entry " + quotedName(name) + " is encrypted", path));
            return std::nullopt;
        }
        if (!entry.directory) {
            const std::uint64_t size = info.uncompressed_size;
            plan.directory.declaredBytes =
                size > std::numeric_limits<std::uint64_t>::max() - plan.directory.declaredBytes
                    ? std::numeric_limits<std::uint64_t>::max()
                    : plan.directory.declaredBytes + size;
        }
        plan.entries.push_back(std::move(entry));
    }
    plan.directory.entries = plan.entries.size();
    plan.names.emplace(plan.entries);
    if (auto problem = plan.names->firstProblem(destination, plan.entries)) {
        NSErrorAssign(error, makeError(problem->code, problem->description, path));
        return std::nullopt;
    }
    return plan;
}

}  // namespace

std::optional<ZipArchiveDirectory> ZipArchive::checkFileAtPath(const std::string& path, const std::string& destination,
                                                               NSErrorPtr* error) {
    UnzCloser zip{unzOpen64(path.c_str())};
    if (!zip.file) {
        NSErrorAssign(error, makeError(ZipArchiveErrorCannotOpen, "not a readable zip archive", path));
        return std::nullopt;
    }
    auto plan = planUnzip(zip.file, path, destination, error);
    if (!plan) return std::nullopt;
    return plan->directory;
}

bool ZipArchive::unzipFileAtPath(const std::string& path, const std::string& destination, NSErrorPtr* error) {
    UnzCloser zip{unzOpen64(path.c_str())};
    if (!zip.file) {
        NSErrorAssign(error, makeError(ZipArchiveErrorCannotOpen, "not a readable zip archive", path));
        return false;
    }
    // First every name, before anything is read or written.
    auto plan = planUnzip(zip.file, path, destination, error);
    if (!plan) return false;

    // Then every file's bytes, into a staging folder beside their places.
    const fs::path root(destination);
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
    for (auto& entry : plan->entries) {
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

    // Last, the folders, then each file into its place by one rename; an old
    // file there is first linked into the staging folder, so a failure part
    // way can put every file and folder back.
    UnzipPlacement placement;
    const auto fail = [&](const std::string& what, const std::string& where) {
        placement.rollBack(destination, *plan->names, plan->entries);
        NSErrorAssign(error, makeError(ZipArchiveErrorWriteFailed, what, where));
        return false;
    };
    std::string failedFolder;
    if (!plan->names->makeFolders(destination, plan->entries, placement.createdFolders, &failedFolder)) {
        return fail("cannot create the folder", failedFolder);
    }
    std::size_t kept = 0;
    for (const auto& entry : plan->entries) {
        if (entry.directory) continue;
        const std::string target = destination + "/" + entry.relativePath;
        fs::path old;
        struct stat st;
        if (::lstat(target.c_str(), &st) == 0) {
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
