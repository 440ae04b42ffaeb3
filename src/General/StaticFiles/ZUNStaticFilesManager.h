#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSError.h"
#include "Platform/Foundation/NSObject.h"

class NSTimer;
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
    // The shared instance: the same object on every call (created once, thread-safely).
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
    // defaults cannot hold (for example a file entry without a digest), or
    // when the defaults cannot be written: the previous record is then put
    // back in memory as well, so the record in memory and on disk agree.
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

    // ---- Update and repair ----

    // How the manager reaches the server. Both calls answer on updateQueue():
    // filesInfo with the answer's envelope, or notModified (the server's
    // "static resources not modified"), or failure; package after the zip of
    // the listed files (the whole package for an empty list) was written to
    // packagePath, or failure. The default goes through ZUNHTTPInterfaceManager.
    struct Server {
        std::function<void(std::int64_t currentVersion, std::function<void(const Json& envelope)> success,
                           std::function<void()> notModified, std::function<void()> failure)>
            filesInfo;
        std::function<void(std::int64_t version, const std::vector<std::string>& files, const std::string& packagePath,
                           std::function<void()> success, std::function<void()> failure)>
            package;
    };
    void setServer(Server server);
    // The default: a fresh ZUNHTTPInterfaceManager per call whose completion
    // queue is the given queue.
    static Server interfaceManagerServer(const dispatch_queue_t& queue);

    // An update or a repair is running. Main thread only.
    bool isUpdating() const;
    // The files the running update is downloading; none otherwise. Any
    // thread: the update queue publishes them before the download starts and
    // takes them back once the update's file work is done.
    std::optional<std::vector<std::string>> downloadingFiles() const;
    // The serial queue "ZUNStaticFilesUpdateQueue": every server callback and
    // all file work of updates and repairs.
    const dispatch_queue_t& updateQueue() const { return updateQueue_; }

    // Launch, on the main thread: points the link at the installed version's
    // folder, removes unused version folders and what killed runs left behind
    // (see removeLeftoversOfInterruptedWork), and starts the timers (an update
    // every 300 s, a check for missing files every 600 s).
    void setup();
    // Installs the bundle's package when it is newer than the installed one
    // and its version folder does not exist yet.
    void copyToDocumentsIfNeeded();
    // Starts an update unless one or a repair is running; returns at once.
    // A download, when one happens, ends in one of the notifications.
    void updateIfNeeded();
    // What became of a request to repair paths.
    enum class RepairRequest {
        Started,         // a repair of at least one of the paths was started
        AlreadyRunning,  // none started: a repair of one of them has not ended yet
        GivenUp,         // none started: each was repaired once for the installed version and is still missing
        Refused,         // no path, or one that would leave the package folder
    };
    // Downloads those files of the installed version again (a repair); any
    // thread, returns at once. Each path is repaired at most once per installed version while
    // the app runs: a path whose repair is still running is not asked for a
    // second time, and one that a repair's package did not bring (the
    // package lacks it, or could not be unpacked) is given up until another
    // version is installed; a repair whose package could not be downloaded
    // gives up nothing. The repair ends in the re-update notification with
    // the paths that are there now, or, when none is, the failure
    // notification. Paths that would leave the package folder are refused:
    // nothing is downloaded and the failure notification is posted.
    RepairRequest reUpdateFileAtPaths(const std::vector<std::string>& paths);
    // Repairs needToRecoverFilePaths() when there are any.
    void recoverMissingFilePathsIfNeeded();
    // The installed record's paths whose file is missing under path(), in the
    // record's order.
    std::vector<std::string> needToRecoverFilePaths() const;
    // Whether the running update is downloading that file. Main thread only.
    bool isUpdatingFilePath(const std::string& relativePath) const;

    // Points the link at the folder, atomically (a new link renamed over the
    // old one): readers see the old link or the new one, never none. False,
    // the link unchanged, when the folder does not exist.
    bool createSymbolicLinkForStaticFileWithDestPath(const std::string& folder);
    // Removes every version folder that is neither the installed version's
    // nor the link's destination: each is renamed into a trash folder at once
    // and its files removed later on the background queue.
    void cleanUselessStaticFilesVersionPath();

    // Install steps (run on updateQueue by the update; callable directly).
    // Unpacks a downloaded package into the offered version's folder, links
    // (or, across file systems, copies) the Same files from the installed
    // version, switches the link and stores the record. False when any step
    // fails; the installed package, the link and the stored record then stay
    // as they were. The package is checked whole before anything is unpacked
    // (ZUNStaticFilesPackageCheck) and removed afterwards either way.
    bool updateWithPackageAtPath(const std::string& packagePath,
                                 const std::shared_ptr<ZUNStaticFilesInfoModel>& newFilesInfo,
                                 const std::map<std::string, std::string>& differences);
    // A new version with nothing to download: recreates the installed folder
    // under the new version (files hard-linked, or copied across file
    // systems), switches the link and stores the record.
    // False when any step fails (the installed state then stays as it was).
    bool copyCurrentPathToNewPathWithNewFilesInfo(const std::shared_ptr<ZUNStaticFilesInfoModel>& newFilesInfo);
    // Unpacks a repair package into the installed version's folder (and
    // points the link there when it does not); the zip is removed. A package
    // that fails ZUNStaticFilesPackageCheck leaves the folder untouched.
    bool updateLocalFilesWithPackageAtPath(const std::string& packagePath);

    // The version check of the request pipeline: the answer's
    // "Static-Resources-Version" header read as an integer (none: 0); an
    // update starts when the installed version is lower.
    void checkStaticResourcesVersion(const std::optional<std::string>& headerValue);

private:
    std::string packagePathInCache(const std::string& name);

    // Update steps, on updateQueue.
    void startUpdate();
    void updateWithFilesInfoEnvelope(const Json& envelope);
    bool installPackageAtPath(const std::string& packagePath,
                              const std::shared_ptr<ZUNStaticFilesInfoModel>& newFilesInfo,
                              const std::map<std::string, std::string>& differences);
    // Partial downloads and leftover packages in the download cache, new
    // links of link switches cut short ("static.switching-<n>" beside the
    // link), staging folders of interrupted unpacks in the installed version.
    // Main thread, at launch, while no update or repair runs.
    void removeLeftoversOfInterruptedWork();
    // <Application Support>/static_trash: version folders waiting for removal.
    std::string trashDirectoryPath() const;
    void finishUpdate(std::optional<std::string> notification, bool takeDownloadedFiles);
    void finishRepair(std::optional<std::string> notification, std::vector<std::string> paths);
    // Takes the paths of a repair asked for version off the running list;
    // when its package arrived (present: the paths there now), the others are
    // given up.
    void endRepairOfPaths(std::int64_t version, const std::vector<std::string>& paths,
                          const std::vector<std::string>* present);
    bool updateLocalFilesWithPackageAtPath(const std::string& packagePath, std::int64_t version);
    // Points the link at newFolder and stores the record; when the record
    // cannot be stored the link goes back to where it pointed.
    bool switchToVersionFolder(const std::string& newFolder, const std::shared_ptr<ZUNStaticFilesInfoModel>& filesInfo);
    // The folder the link names now; none without a link.
    std::optional<std::string> linkDestination() const;

    void updateTimerFired(NSTimer& timer);
    void recoverTimerFired(NSTimer& timer);

    // Error reports to the analytics facades.
    void reportStaticFileCopyError(const std::string& sourcePath, const NSErrorPtr& error);
    void reportCopyErrorOfNoNewStaticFiles(const std::string& sourceFolder, const NSErrorPtr& error);
    void reportBundleCopyError(const std::string& bundleFolder, const NSErrorPtr& error);

    // Repairs per installed version (reUpdateFileAtPaths), any thread.
    struct RepairLedger {
        std::int64_t version = 0;
        std::set<std::string> running;  // asked, repair not ended
        std::set<std::string> givenUp;  // a repair's package did not bring them
    };
    mutable std::mutex repairsMutex_;
    RepairLedger repairs_;

    dispatch_queue_t updateQueue_;
    Server server() const;
    mutable std::mutex serverMutex_;
    Server server_;

    // Main thread only.
    bool updateRunning_ = false;
    int repairsRunning_ = 0;
    std::shared_ptr<NSTimer> updateTimer_;
    std::shared_ptr<NSTimer> recoverTimer_;

    mutable std::mutex downloadingMutex_;
    std::optional<std::vector<std::string>> downloadingFiles_;  // under downloadingMutex_
};
