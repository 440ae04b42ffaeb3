#include "General/StaticFiles/ZUNStaticFilesPackageCheck.h"

#include <limits.h>
#include <minizip/unzip.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "Platform/Foundation/NSFileManager.h"

namespace {

constexpr const char* kPackageCheckErrorDomain = "ZUNStaticFilesPackageErrorDomain";
constexpr std::size_t kMaxNameComponent = NAME_MAX;

bool packageCheckFailure(NSErrorPtr* error, const std::string& what) {
    NSErrorAssign(error,
                  NSError::errorWithDomain(kPackageCheckErrorDomain, 1, Json{{NSLocalizedDescriptionKey, what}}));
    return false;
}

enum class PackageItemKind { File, Folder };

// What an existing item of the folder is, when there is one.
std::optional<PackageItemKind> existingKind(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return std::nullopt;
    return S_ISDIR(st.st_mode) ? PackageItemKind::Folder : PackageItemKind::File;
}

}  // namespace

bool ZUNStaticFilesPackageCheck::mayUnpack(const std::string& packagePath, const std::string& folder,
                                           NSErrorPtr* error) {
    struct stat archive;
    if (::stat(packagePath.c_str(), &archive) != 0) return packageCheckFailure(error, "the package is missing");
    unzFile zip = unzOpen64(packagePath.c_str());
    if (!zip) return packageCheckFailure(error, "the package is not a readable zip archive");

    // Every path the entries need, with what it must be.
    std::map<std::string, PackageItemKind> needed;
    std::uint64_t declared = 0;
    bool ok = true;
    std::string problem;
    const auto need = [&](const std::string& path, PackageItemKind kind) {
        const auto [it, inserted] = needed.emplace(path, kind);
        if (inserted || it->second == kind) return true;  // a file named twice: the later one wins
        problem = "the entries clash at \"" + path + "\"";
        return false;
    };
    for (int status = unzGoToFirstFile(zip); ok && status != UNZ_END_OF_LIST_OF_FILE; status = unzGoToNextFile(zip)) {
        unz_file_info64 info{};
        char name[65536];
        if (status != UNZ_OK ||
            unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) {
            ok = false;
            problem = "the package's directory is corrupt";
            break;
        }
        std::string entry(name, std::min<std::size_t>(info.size_filename, sizeof name - 1));
        const bool isFolder = !entry.empty() && entry.back() == '/';
        if (isFolder) entry.pop_back();
        if (entry.empty()) continue;  // the unpacker refuses it
        if (folder.size() + 1 + entry.size() >= PATH_MAX) {
            ok = false;
            problem = "the entry \"" + entry + "\" has a path too long for the file system";
            break;
        }
        std::size_t start = 0;
        for (;;) {
            const std::size_t slash = entry.find('/', start);
            const bool leaf = slash == std::string::npos;
            const std::size_t length = (leaf ? entry.size() : slash) - start;
            if (length > kMaxNameComponent) {
                ok = false;
                problem = "the entry \"" + entry + "\" has a name too long for the file system";
                break;
            }
            const std::string prefix = entry.substr(0, leaf ? std::string::npos : slash);
            const PackageItemKind kind = leaf && !isFolder ? PackageItemKind::File : PackageItemKind::Folder;
            if (!need(prefix, kind)) {
                ok = false;
                break;
            }
            if (leaf) break;
            start = slash + 1;
        }
        if (!ok) break;
        if (!isFolder) {
            if (info.uncompressed_size > std::numeric_limits<std::uint64_t>::max() - declared) {
                declared = std::numeric_limits<std::uint64_t>::max();
            } else {
                declared += info.uncompressed_size;
            }
        }
    }
    unzClose(zip);
    if (!ok) return packageCheckFailure(error, problem);

    // What already stands in the folder: a repair unpacks over the installed files.
    for (const auto& [path, kind] : needed) {
        const auto existing = existingKind(folder + "/" + path);
        if (existing && *existing != kind) {
            return packageCheckFailure(error, "the entry \"" + path + "\" clashes with an installed " +
                                                  (*existing == PackageItemKind::Folder ? "folder" : "file"));
        }
    }

    const std::uint64_t archiveBytes = static_cast<std::uint64_t>(archive.st_size);
    const std::uint64_t ratioLimit =
        archiveBytes > (std::numeric_limits<std::uint64_t>::max() - kExpansionAllowance) / kMaxExpansion
            ? std::numeric_limits<std::uint64_t>::max()
            : archiveBytes * kMaxExpansion + kExpansionAllowance;
    if (declared > ratioLimit) {
        return packageCheckFailure(
            error, "the package unpacks to " + std::to_string(declared) + " bytes, more than its size allows");
    }
    std::error_code ec;
    std::string existingFolder = folder;
    while (!std::filesystem::exists(existingFolder, ec) && std::filesystem::path(existingFolder).has_parent_path() &&
           std::filesystem::path(existingFolder).parent_path() != existingFolder) {
        existingFolder = std::filesystem::path(existingFolder).parent_path().string();
    }
    if (const auto space = NSFileManager::defaultManager()->attributesOfFileSystemForPath(existingFolder);
        space && declared > space->systemFreeSize) {
        return packageCheckFailure(
            error, "the package unpacks to " + std::to_string(declared) + " bytes, more than the free space");
    }
    return true;
}
