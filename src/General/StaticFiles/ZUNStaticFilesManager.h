#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSObject.h"

class ZUNStaticFilesInfoModel;

// Posted on the main thread (object none) when an update installed a new
// version; the user info's files key holds the relative paths downloaded
// (empty when none were).
inline constexpr const char* ZUNStaticFilesManagerUpdateFilesSucceedNotification =
    "ZUNStaticFilesManagerUpdateFilesSucceedNotification";
inline constexpr const char* ZUNStaticFilesManagerUpdateFilesSucceedNotificationFilesPathUserInfoKey =
    "ZUNStaticFilesManagerUpdateFilesSucceedNotificationFilesPathUserInfoKey";
// Posted on the main thread (object none, no user info) when the package of an
// update or a repair could not be downloaded or installed.
inline constexpr const char* ZUNStaticFilesManagerUpdateFilesFailNotification =
    "ZUNStaticFilesManagerUpdateFilesFailNotification";
// Posted on the main thread (object none) when a repair unpacked its package;
// the files key holds the relative paths repaired.
inline constexpr const char* ZUNStaticFilesManagerReUpdateFilesSucceedNotification =
    "ZUNStaticFilesManagerReUpdateFilesSucceedNotification";

// User-defaults key of the installed files-info record.
inline constexpr const char* ZUNStaticFilesInfoKey = "static_files_info_key";

// The versioned static-files package: where it lives, its installed record,
// and (ZUNStaticFilesManagerUpdate.cpp) how a new version is fetched,
// installed and repaired.
//
// Places (<AS> is Application Support, <tmp> the temporary folder):
//   <AS>/static                    symbolic link to the current version folder (path())
//   <AS>/static_real               the version folders (realDirectoryPath())
//   <AS>/static_real/static_version_<v>
//   <tmp>/static_download_cache    downloaded packages
// Readers build a file's path as path() + "/" + a relative path of the package
// and fall back to pathInBundle() + the same relative path.
class ZUNStaticFilesManager : public NSObject {
public:
    // The shared instance, created once (thread-safe).
    static std::shared_ptr<ZUNStaticFilesManager> manager();
    ZUNStaticFilesManager();
    ~ZUNStaticFilesManager() override;

    // The installed record's version; 0 when nothing is installed.
    std::int64_t currentVersion() const;
    // <Application Support>/static, the link to the installed version.
    std::string path() const;
    // The bundle's "static" folder.
    std::string pathInBundle() const;

    // The stored record (the default record when none is stored or it does not map).
    std::shared_ptr<ZUNStaticFilesInfoModel> localFilesInfo() const;
    // The bundle's "static_files_info.json" (the default record when it is
    // missing or does not map).
    std::shared_ptr<ZUNStaticFilesInfoModel> bundleFilesInfo() const;
    // {"version": 0, "files": []}
    static Json defaultFilesInfoDict();
    // Stores the record under "static_files_info_key" and writes the defaults
    // to disk. False (the stored record unchanged) for no record, or one the
    // defaults cannot hold (for example a file entry without a digest).
    bool saveToLocalWithFilesInfo(const std::shared_ptr<ZUNStaticFilesInfoModel>& filesInfo);

    std::string realDirectoryPath() const;
    std::string downloadCacheDirectoryPath() const;
    std::string staticFilesPathWithVersion(std::int64_t version) const;
    // <cache>/package_version_<v>.zip; creates the cache folder and removes
    // any file already there.
    std::string newPackagePathWithVersion(std::int64_t version);
    // <cache>/package_version_<v>_time_<seconds since 1970>.zip, the same way.
    std::string newPackagePathWithTimestampForVersion(std::int64_t version);
    // Makes path a folder: removes anything else standing there, then creates
    // it with its intermediate folders; an existing folder is left alone.
    bool createDirectoryIfNeededForPath(const std::string& path);
    bool createStaticDownloadCacheDirectoryIfNeeded();
    bool createStaticRealDirectoryIfNeeded();

private:
    std::string packagePathInCache(const std::string& name);
};
