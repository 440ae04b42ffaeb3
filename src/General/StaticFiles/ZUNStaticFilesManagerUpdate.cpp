// Update and repair of the static-files package.
//
// Flags (isUpdating, downloadingFiles) live on the main thread; all file work
// and every server callback run on the serial update queue, which hops to the
// main thread synchronously only for the update gate and for publishing the
// download list, and asynchronously for everything else. The main thread never
// waits for the queue.
#include <algorithm>
#include <atomic>
#include <cctype>
#include <filesystem>

#include "General/Analytics/FlurryWrapper.h"
#include "General/Analytics/GaugewellWrapper.h"
#include "General/Base/HTTP/ZUNRunBlockOnMainThread.h"
#include "General/StaticFiles/ZUNStaticFilesInfoModel.h"
#include "General/StaticFiles/ZUNStaticFilesManager.h"
#include "Platform/Foundation/NSFileManager.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSTimer.h"
#include "Platform/Foundation/PlatformNumberText.h"
#include "Support/Zip/ZipArchive.h"

namespace fs = std::filesystem;

namespace {

constexpr double kUpdateInterval = 300;
constexpr double kRecoverInterval = 600;

std::string normalized(const std::string& path) {
    return fs::path(path).lexically_normal().string();
}

void postOnMainThread(const std::string& name, const Json& userInfo) {
    auto center = NSNotificationCenter::defaultCenter();
    if (userInfo.is_null()) {
        center->postNotificationName(name, nullptr);
    } else {
        center->postNotificationName(name, nullptr, userInfo);
    }
}

Json filesUserInfo(const std::vector<std::string>& paths) {
    return Json{{ZUNStaticFilesManagerUpdateFilesSucceedNotificationFilesPathUserInfoKey, paths}};
}

// Every entry of the record is there and stays inside the package folder.
bool hasOnlyContainedPaths(const ZUNStaticFilesInfoModel& record) {
    return std::all_of(record.files.begin(), record.files.end(),
                       [](const auto& file) { return file && ZipArchive::isContainedRelativePath(file->path); });
}

}  // namespace

void ZUNStaticFilesManager::setServer(Server server) {
    std::lock_guard lock(serverMutex_);
    server_ = std::move(server);
}

ZUNStaticFilesManager::Server ZUNStaticFilesManager::server() const {
    std::lock_guard lock(serverMutex_);
    return server_;
}

bool ZUNStaticFilesManager::isUpdating() const {
    return updateRunning_ || repairsRunning_ > 0;
}

bool ZUNStaticFilesManager::isUpdatingFilePath(const std::string& relativePath) const {
    if (!isUpdating() || !downloadingFiles_) return false;
    return std::find(downloadingFiles_->begin(), downloadingFiles_->end(), relativePath) != downloadingFiles_->end();
}

// ---- Launch ----

void ZUNStaticFilesManager::setup() {
    const std::string installed = staticFilesPathWithVersion(currentVersion());
    if (NSFileManager::defaultManager()->fileExistsAtPath(installed) && linkDestination() != normalized(installed)) {
        createSymbolicLinkForStaticFileWithDestPath(installed);
    }
    cleanUselessStaticFilesVersionPath();

    if (updateTimer_) updateTimer_->invalidate();
    if (recoverTimer_) recoverTimer_->invalidate();
    const std::weak_ptr<ZUNStaticFilesManager> weakSelf = self<ZUNStaticFilesManager>();
    updateTimer_ = NSTimer::scheduledTimerWithWeakTarget(kUpdateInterval, weakSelf,
                                                         &ZUNStaticFilesManager::updateTimerFired, Json(), true);
    recoverTimer_ = NSTimer::scheduledTimerWithWeakTarget(kRecoverInterval, weakSelf,
                                                          &ZUNStaticFilesManager::recoverTimerFired, Json(), true);
}

void ZUNStaticFilesManager::updateTimerFired(NSTimer&) {
    updateIfNeeded();
}

void ZUNStaticFilesManager::recoverTimerFired(NSTimer&) {
    recoverMissingFilePathsIfNeeded();
}

void ZUNStaticFilesManager::copyToDocumentsIfNeeded() {
    const auto bundle = bundleFilesInfo();
    const std::string target = staticFilesPathWithVersion(bundle->packageVersion);
    auto files = NSFileManager::defaultManager();
    const bool newer =
        static_cast<std::uint64_t>(bundle->packageVersion) > static_cast<std::uint64_t>(currentVersion());
    if (!newer || files->attributesOfItemAtPath(target)) return;

    createStaticRealDirectoryIfNeeded();
    // The folder itself, not a link to it: the copy must be writable.
    std::error_code ec;
    const fs::path resolved = fs::canonical(pathInBundle(), ec);
    const std::string source = ec ? pathInBundle() : resolved.string();
    NSErrorPtr error;
    if (!files->copyItemAtPath(source, target, &error)) {
        reportBundleCopyError(pathInBundle(), error);
        return;
    }
    switchToVersionFolder(target, bundle);
}

// ---- The link and the version folders ----

std::optional<std::string> ZUNStaticFilesManager::linkDestination() const {
    auto destination = NSFileManager::defaultManager()->destinationOfSymbolicLinkAtPath(path());
    if (!destination) return std::nullopt;
    return normalized(*destination);
}

bool ZUNStaticFilesManager::createSymbolicLinkForStaticFileWithDestPath(const std::string& folder) {
    auto files = NSFileManager::defaultManager();
    if (!files->fileExistsAtPath(folder)) return false;
    const std::string link = path();
    // The new link is made beside the old one and renamed over it.
    static std::atomic<unsigned> counter{0};
    const std::string fresh = link + ".switching-" + std::to_string(counter++);
    if (files->attributesOfItemAtPath(fresh)) files->removeItemAtPath(fresh);
    if (!files->createSymbolicLinkAtPath(fresh, fs::absolute(folder).lexically_normal().string())) return false;

    // A real folder standing where the link belongs cannot be renamed over.
    if (const auto attributes = files->attributesOfItemAtPath(link);
        attributes && attributes->fileType == NSFileTypeDirectory) {
        if (!files->isDeletableFileAtPath(link) || !files->removeItemAtPath(link)) {
            files->removeItemAtPath(fresh);
            return false;
        }
    }
    if (!files->replaceItemAtPath(link, fresh)) {
        files->removeItemAtPath(fresh);
        return false;
    }
    return true;
}

void ZUNStaticFilesManager::cleanUselessStaticFilesVersionPath() {
    auto files = NSFileManager::defaultManager();
    const auto entries = files->contentsOfDirectoryAtPath(realDirectoryPath());
    if (!entries) return;
    const std::string installed = normalized(staticFilesPathWithVersion(currentVersion()));
    const auto linked = linkDestination();
    for (const auto& name : *entries) {
        const std::string full = normalized(realDirectoryPath() + "/" + name);
        if (full == installed || full == linked) continue;
        files->removeItemAtPath(full);
    }
}

bool ZUNStaticFilesManager::switchToVersionFolder(const std::string& newFolder,
                                                  const std::shared_ptr<ZUNStaticFilesInfoModel>& filesInfo) {
    const auto previous = linkDestination();
    if (!createSymbolicLinkForStaticFileWithDestPath(newFolder)) return false;
    if (saveToLocalWithFilesInfo(filesInfo)) return true;
    // The record still names the installed version: so must the link.
    if (!previous || !createSymbolicLinkForStaticFileWithDestPath(*previous)) {
        NSFileManager::defaultManager()->removeItemAtPath(path());
    }
    return false;
}

// ---- Update ----

void ZUNStaticFilesManager::updateIfNeeded() {
    auto strong = self<ZUNStaticFilesManager>();
    dispatch_async(updateQueue_, [strong] {
        bool go = false;
        dispatch_sync(dispatch_get_main_queue(), [&] {
            if (strong->isUpdating()) return;
            strong->updateRunning_ = true;
            go = true;
        });
        if (!go) return;
        const auto remote = strong->server();
        if (!remote.filesInfo) {
            strong->finishUpdate(std::nullopt, false);
            return;
        }
        remote.filesInfo(
            strong->currentVersion(), [strong](const Json& envelope) { strong->updateWithFilesInfoEnvelope(envelope); },
            [strong] { strong->finishUpdate(std::nullopt, false); },
            [strong] { strong->finishUpdate(std::nullopt, false); });
    });
}

void ZUNStaticFilesManager::updateWithFilesInfoEnvelope(const Json& envelope) {
    const auto offered = ZUNStaticFilesInfoModel::modelWithDictionary(envelope);
    const auto installed = localFilesInfo();
    if (!offered || offered->packageVersion <= installed->packageVersion) {
        finishUpdate(std::nullopt, false);
        return;
    }
    if (!hasOnlyContainedPaths(*offered)) {
        finishUpdate(ZUNStaticFilesManagerUpdateFilesFailNotification, false);
        return;
    }

    const auto differences = installed->differentFilesPathWithOtherStaticFilesInfoModel(*offered, path());
    std::vector<std::string> fetch;
    for (const auto& [file, status] : differences) {
        if (status == ZUNStaticFileStatusFileAdd || status == ZUNStaticFileStatusFileModify) fetch.push_back(file);
    }  // the map keeps them sorted

    if (fetch.empty()) {
        const bool copied = copyCurrentPathToNewPathWithNewFilesInfo(offered);
        finishUpdate(copied ? ZUNStaticFilesManagerUpdateFilesSucceedNotification
                            : ZUNStaticFilesManagerUpdateFilesFailNotification,
                     false);
        return;
    }

    auto strong = self<ZUNStaticFilesManager>();
    dispatch_sync(dispatch_get_main_queue(), [&] { strong->downloadingFiles_ = fetch; });
    const std::string packagePath = newPackagePathWithVersion(offered->packageVersion);
    const auto remote = server();
    if (!remote.package) {
        finishUpdate(ZUNStaticFilesManagerUpdateFilesFailNotification, false);
        return;
    }
    remote.package(
        offered->packageVersion, fetch, packagePath,
        [strong, packagePath, offered, differences] {
            const bool installed = strong->updateWithPackageAtPath(packagePath, offered, differences);
            strong->finishUpdate(installed ? ZUNStaticFilesManagerUpdateFilesSucceedNotification
                                           : ZUNStaticFilesManagerUpdateFilesFailNotification,
                                 installed);
        },
        [strong] { strong->finishUpdate(ZUNStaticFilesManagerUpdateFilesFailNotification, false); });
}

void ZUNStaticFilesManager::finishUpdate(std::optional<std::string> notification, bool takeDownloadedFiles) {
    auto strong = self<ZUNStaticFilesManager>();
    dispatch_async(dispatch_get_main_queue(), [strong, notification, takeDownloadedFiles] {
        std::vector<std::string> downloaded;
        if (takeDownloadedFiles && strong->downloadingFiles_) downloaded = *strong->downloadingFiles_;
        strong->downloadingFiles_.reset();
        strong->updateRunning_ = false;
        if (!notification) return;
        const bool succeeded = *notification == ZUNStaticFilesManagerUpdateFilesSucceedNotification;
        postOnMainThread(*notification, succeeded ? filesUserInfo(downloaded) : Json());
    });
}

bool ZUNStaticFilesManager::updateWithPackageAtPath(const std::string& packagePath,
                                                    const std::shared_ptr<ZUNStaticFilesInfoModel>& newFilesInfo,
                                                    const std::map<std::string, std::string>& differences) {
    if (!newFilesInfo || !hasOnlyContainedPaths(*newFilesInfo)) return false;
    for (const auto& [file, status] : differences) {
        if (!ZipArchive::isContainedRelativePath(file)) return false;
    }
    auto files = NSFileManager::defaultManager();
    const std::string target = staticFilesPathWithVersion(newFilesInfo->packageVersion);
    // Never unpack over the package in use.
    if (normalized(target) == normalized(staticFilesPathWithVersion(currentVersion())) ||
        normalized(target) == linkDestination()) {
        return false;
    }
    if (!createStaticRealDirectoryIfNeeded()) return false;
    if (files->attributesOfItemAtPath(target)) files->removeItemAtPath(target);
    if (!files->createDirectoryAtPath(target, true)) return false;

    if (!ZipArchive::unzipFileAtPath(packagePath, target)) {
        files->removeItemAtPath(target);
        return false;
    }
    const std::string installedRoot = path();
    for (const auto& [file, status] : differences) {
        if (status != ZUNStaticFileStatusFileSame) continue;
        const std::string destination = target + "/" + file;
        if (files->fileExistsAtPath(destination)) continue;
        files->createDirectoryAtPath(fs::path(destination).parent_path().string(), true);
        const std::string source = installedRoot + "/" + file;
        NSErrorPtr error;
        if (!files->copyItemAtPath(source, destination, &error)) reportStaticFileCopyError(source, error);
    }
    if (!switchToVersionFolder(target, newFilesInfo)) {
        files->removeItemAtPath(target);
        return false;
    }
    cleanUselessStaticFilesVersionPath();
    return true;
}

bool ZUNStaticFilesManager::copyCurrentPathToNewPathWithNewFilesInfo(
    const std::shared_ptr<ZUNStaticFilesInfoModel>& newFilesInfo) {
    if (!newFilesInfo) return false;
    const std::string source = staticFilesPathWithVersion(currentVersion());
    const std::string destination = staticFilesPathWithVersion(newFilesInfo->packageVersion);
    if (normalized(source) == normalized(destination)) return true;
    if (normalized(destination) == linkDestination()) return false;  // never replace the package in use

    auto files = NSFileManager::defaultManager();
    if (!createStaticRealDirectoryIfNeeded()) return false;
    if (files->attributesOfItemAtPath(destination)) files->removeItemAtPath(destination);
    NSErrorPtr error;
    if (!files->copyItemAtPath(source, destination, &error)) {
        reportCopyErrorOfNoNewStaticFiles(source, error);
        return false;
    }
    if (!switchToVersionFolder(destination, newFilesInfo)) {
        files->removeItemAtPath(destination);
        return false;
    }
    cleanUselessStaticFilesVersionPath();
    return true;
}

// ---- Repair ----

void ZUNStaticFilesManager::recoverMissingFilePathsIfNeeded() {
    auto missing = needToRecoverFilePaths();
    if (!missing.empty()) reUpdateFileAtPaths(missing);
}

std::vector<std::string> ZUNStaticFilesManager::needToRecoverFilePaths() const {
    std::vector<std::string> missing;
    auto files = NSFileManager::defaultManager();
    const std::string root = path();
    const auto installed = localFilesInfo();
    for (const auto& file : installed->files) {
        if (!file || !ZipArchive::isContainedRelativePath(file->path)) continue;
        if (!files->fileExistsAtPath(root + "/" + file->path)) missing.push_back(file->path);
    }
    return missing;
}

void ZUNStaticFilesManager::reUpdateFileAtPaths(const std::vector<std::string>& paths) {
    if (paths.empty()) return;
    if (!std::all_of(paths.begin(), paths.end(), ZipArchive::isContainedRelativePath)) {
        dispatch_async(dispatch_get_main_queue(),
                       [] { postOnMainThread(ZUNStaticFilesManagerUpdateFilesFailNotification, Json()); });
        return;
    }
    auto strong = self<ZUNStaticFilesManager>();
    dispatch_async(updateQueue_, [strong, paths] {
        const std::string packagePath = strong->newPackagePathWithTimestampForVersion(strong->currentVersion());
        // A repair neither waits for nor refuses a running update; it only
        // keeps new updates from starting until it ends.
        dispatch_async(dispatch_get_main_queue(), [strong] { ++strong->repairsRunning_; });
        const auto remote = strong->server();
        if (!remote.filesInfo || !remote.package) {
            strong->finishRepair(std::nullopt, paths);
            return;
        }
        auto fetchPackage = [strong, paths, packagePath, remote] {
            const std::int64_t version = strong->currentVersion();
            remote.package(
                version, paths, packagePath,
                [strong, paths, packagePath, version] {
                    const bool repaired = strong->updateLocalFilesWithPackageAtPath(packagePath, version);
                    strong->finishRepair(repaired ? ZUNStaticFilesManagerReUpdateFilesSucceedNotification
                                                  : ZUNStaticFilesManagerUpdateFilesFailNotification,
                                         paths);
                },
                [strong, paths] { strong->finishRepair(ZUNStaticFilesManagerUpdateFilesFailNotification, paths); });
        };
        remote.filesInfo(
            strong->currentVersion(), [fetchPackage](const Json&) { fetchPackage(); }, fetchPackage,
            [strong, paths] { strong->finishRepair(std::nullopt, paths); });
    });
}

void ZUNStaticFilesManager::finishRepair(std::optional<std::string> notification, std::vector<std::string> paths) {
    auto strong = self<ZUNStaticFilesManager>();
    dispatch_async(dispatch_get_main_queue(), [strong, notification, paths = std::move(paths)] {
        if (strong->repairsRunning_ > 0) --strong->repairsRunning_;
        if (!notification) return;
        const bool succeeded = *notification == ZUNStaticFilesManagerReUpdateFilesSucceedNotification;
        postOnMainThread(*notification, succeeded ? filesUserInfo(paths) : Json());
    });
}

bool ZUNStaticFilesManager::updateLocalFilesWithPackageAtPath(const std::string& packagePath) {
    return updateLocalFilesWithPackageAtPath(packagePath, currentVersion());
}

bool ZUNStaticFilesManager::updateLocalFilesWithPackageAtPath(const std::string& packagePath, std::int64_t version) {
    auto files = NSFileManager::defaultManager();
    bool repaired = false;
    // An update installed since the package was asked for: its files belong
    // to a version that is no longer in use.
    if (version == currentVersion()) {
        const std::string folder = staticFilesPathWithVersion(version);
        if (createDirectoryIfNeededForPath(folder) && ZipArchive::unzipFileAtPath(packagePath, folder)) {
            repaired = linkDestination() == normalized(folder) || createSymbolicLinkForStaticFileWithDestPath(folder);
        }
    }
    files->removeItemAtPath(packagePath);
    return repaired;
}

// ---- The version check of the request pipeline ----

void ZUNStaticFilesManager::checkStaticResourcesVersion(const std::optional<std::string>& headerValue) {
    const std::int64_t announced = headerValue ? PlatformNumberText::integerValue(*headerValue) : 0;
    if (currentVersion() < announced) updateIfNeeded();
}

// ---- Error reports ----

// Both facades, with the same arguments, on the main thread.

void ZUNStaticFilesManager::reportStaticFileCopyError(const std::string& sourcePath, const NSErrorPtr& error) {
    ZUNRunBlockOnMainThread([sourcePath, error] {
        FlurryWrapper::logErrorOfStaticFileCopyError(sourcePath, error);
        GaugewellWrapper::logErrorOfStaticFileCopyError(sourcePath, error);
    });
}

void ZUNStaticFilesManager::reportCopyErrorOfNoNewStaticFiles(const std::string& sourceFolder,
                                                              const NSErrorPtr& error) {
    ZUNRunBlockOnMainThread([sourceFolder, error] {
        FlurryWrapper::logCopyErrorOfNONewStaticFilesAtPath(sourceFolder, error);
        GaugewellWrapper::logCopyErrorOfNONewStaticFilesAtPath(sourceFolder, error);
    });
}

void ZUNStaticFilesManager::reportBundleCopyError(const std::string& bundleFolder, const NSErrorPtr& error) {
    ZUNRunBlockOnMainThread([bundleFolder, error] {
        FlurryWrapper::logErrorOfStaticFileBundleCopyError(bundleFolder, error);
        GaugewellWrapper::logErrorOfStaticFileBundleCopyError(bundleFolder, error);
    });
}
