/*
 * Decides whether an archive may be unpacked into a folder, without writing anything itself. The
 * tests run in order: the archive's file size, the entry names, the expansion limit, the free
 * space. The first failure ends the check with false and an error, and the declared total from the
 * name check feeds both later tests.
 */
#include "General/StaticFiles/ZUNStaticFilesPackageCheck.h"

#include <sys/stat.h>

#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

#include "Platform/Foundation/NSFileManager.h"
#include "Support/Zip/ZipArchive.h"

namespace {

constexpr const char* kPackageCheckErrorDomain = "ZUNStaticFilesPackageErrorDomain";

// Its constant false lets a caller fill the error and return in one statement.
bool packageCheckFailure(NSErrorPtr* error, const std::string& what) {
    NSErrorAssign(error,
                  NSError::errorWithDomain(kPackageCheckErrorDomain, 1, Json{{NSLocalizedDescriptionKey, what}}));
    return false;
}

}  // namespace

bool ZUNStaticFilesPackageCheck::mayUnpack(const std::string& packagePath, const std::string& folder,
                                           NSErrorPtr* error) {
    struct stat archive;
    if (::stat(packagePath.c_str(), &archive) != 0) return packageCheckFailure(error, "the package is missing");
    const auto directory = ZipArchive::checkFileAtPath(packagePath, folder, error);
    if (!directory) return false;
    const std::uint64_t declared = directory->declaredBytes;

    const std::uint64_t archiveBytes = static_cast<std::uint64_t>(archive.st_size);
    // The division tests for overflow before multiplying, since unsigned arithmetic would wrap to
    // a small limit. A 1,000-byte archive may declare 200,000 + 1,048,576 = 1,248,576 bytes.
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
    // The target folder may not exist yet, so this climbs to the nearest ancestor that does. It
    // stops at a root, which is its own parent, or at a relative name with no parent.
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
