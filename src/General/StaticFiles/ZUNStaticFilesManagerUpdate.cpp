// Update and repair of the static-files package.
//
// The flags behind isUpdating live on the main thread; all file work and
// every server callback run on the serial update queue, which hops to the
// main thread (asynchronously) to end an update or a repair and to post its
// notification, made ready on the queue. The download list is the queue's,
// under a lock of its own: published before the download, taken back when
// the update's file work is done. The update gate is taken on the main
// thread before the queue is asked. Neither waits for the other.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <unordered_set>

#include "General/Analytics/FlurryWrapper.h"
#include "General/Analytics/GaugewellWrapper.h"
#include "General/Base/HTTP/ZUNRunBlockOnMainThread.h"
#include "General/StaticFiles/ZUNStaticFilesInfoModel.h"
#include "General/StaticFiles/ZUNStaticFilesManager.h"
#include "General/StaticFiles/ZUNStaticFilesPackageCheck.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSFileManager.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSThread.h"
#include "Platform/Foundation/NSTimer.h"
#include "Platform/Foundation/PlatformFileIO.h"
#include "Platform/Foundation/PlatformFolderHandle.h"
#include "Platform/Foundation/PlatformNumberText.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Support/Zip/ZipArchive.h"

namespace fs = std::filesystem;

namespace {

constexpr double kUpdateInterval = 300;
constexpr double kRecoverInterval = 600;

std::string normalized(const std::string& path) {
    return fs::path(path).lexically_normal().string();
}

Json filesUserInfo(const std::vector<std::string>& paths) {
    return Json{{ZUNStaticFilesManagerUpdateFilesSucceedNotificationFilesPathUserInfoKey, paths}};
}

// The notification an update or a repair ends with: made on the update queue,
// with the files that succeeded, so the main thread only posts it.
std::shared_ptr<NSNotification> endingNotification(const std::optional<std::string>& name, const char* succeeded,
                                                   const std::vector<std::string>& files) {
    if (!name) return nullptr;
    if (*name != succeeded) return std::make_shared<NSNotification>(*name, nullptr);
    return std::make_shared<NSNotification>(*name, nullptr, filesUserInfo(files));
}

// On the main thread. The notification is let go on the update queue: its
// list of files is many small blocks, and freeing them may make the main
// thread's allocator sort its free lists (close to a millisecond after the
// main thread freed much), which would cost more than the whole post.
void postEndingNotification(std::shared_ptr<NSNotification> notification, const dispatch_queue_t& updateQueue) {
    if (!notification) return;
    NSNotificationCenter::defaultCenter()->postNotification(notification);
    dispatch_async(updateQueue, [notification = std::move(notification)]() mutable { notification.reset(); });
}

// The offered record's "version" fits the installed record's integer: a
// number without a fraction, or a decimal text, from -2^63 to 2^63 - 1.
// Bigger ones would be clamped, after which no version could ever be newer.
bool offeredVersionFits(const Json& envelope) {
    if (!envelope.is_object()) return false;
    const auto it = envelope.find("version");
    if (it == envelope.end()) return true;  // the record maps it to 0
    if (JsonNumber::isNumber(*it)) return JsonNumber::integer(*it).has_value();
    if (it->is_string()) {
        // The leading integer that the record reads (after blanks) must not
        // have saturated.
        const std::string& text = it->get_ref<const std::string&>();
        std::size_t start = 0;
        while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
        return !PlatformNumberText::scanInteger(text, start).overflowed;
    }
    return true;  // anything else does not map: the record is refused as a whole
}

// Makes destination the same file as source: a hard link (no bytes copied;
// safe because nothing writes a version's files in place: unpacking renames
// new files over old names), or a copy where a link is not possible (another
// file system, a file system without links).
bool linkOrCopyFile(const std::string& source, const std::string& destination, NSErrorPtr* error) {
    if (::link(source.c_str(), destination.c_str()) == 0) return true;
    const int linkError = errno;
    if (linkError != EXDEV && linkError != EPERM && linkError != EMLINK && linkError != ENOTSUP) {
        NSErrorAssign(error, PlatformFileIO::errorForErrno(linkError, source, false, "Cannot link"));
        return false;
    }
    return NSFileManager::defaultManager()->copyItemAtPath(source, destination, error);
}

// A version folder's staging folder left by an unpack that was interrupted.
bool isUnzipStagingName(const std::string& name) {
    return name.rfind(".unzip-", 0) == 0;
}

// A link switch makes its new link beside the link as "<link>.switching-<n>"
// and renames it over the link; a kill in between leaves it there.
constexpr const char* kSwitchingLinkInfix = ".switching-";

std::string switchingLinkPath(const std::string& link, unsigned number) {
    return link + kSwitchingLinkInfix + std::to_string(number);
}

// Whether name (in the link's folder) is a new link of an unfinished switch
// of the link named linkName.
bool isSwitchingLinkName(const std::string& name, const std::string& linkName) {
    const std::string prefix = linkName + kSwitchingLinkInfix;
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                       [](unsigned char c) { return std::isdigit(c) != 0; });
}

// Recreates the tree below source at destination (which must not exist):
// folders made anew, files linked (or copied), symbolic links copied as links;
// staging folders of interrupted unpacks are left out. On failure whatever
// was made is removed.
bool linkOrCopyTree(const std::string& source, const std::string& destination, NSErrorPtr* error) {
    std::error_code ec;
    const fs::path root(source);
    bool ok = fs::create_directory(destination, ec) && !ec;
    if (!ok) NSErrorAssign(error, PlatformFileIO::errorForErrno(ec.value(), destination, true, "Cannot create"));
    for (auto it = fs::recursive_directory_iterator(root, ec); ok && !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const fs::path relative = it->path().lexically_relative(root);
        if (it.depth() == 0 && isUnzipStagingName(relative.string())) {
            it.disable_recursion_pending();
            continue;
        }
        const fs::path target = fs::path(destination) / relative;
        const auto status = it->symlink_status(ec);
        if (ec) break;
        if (fs::is_symlink(status)) {
            fs::copy_symlink(it->path(), target, ec);
            if (ec)
                ok = false,
                NSErrorAssign(error, PlatformFileIO::errorForErrno(ec.value(), target, true, "Cannot copy"));
        } else if (fs::is_directory(status)) {
            fs::create_directory(target, ec);
            if (ec)
                ok = false,
                NSErrorAssign(error, PlatformFileIO::errorForErrno(ec.value(), target, true, "Cannot create"));
        } else {
            ok = linkOrCopyFile(it->path().string(), target.string(), error);
        }
    }
    if (ok && ec) {
        ok = false;
        NSErrorAssign(error, PlatformFileIO::errorForErrno(ec.value(), source, false, "Cannot list"));
    }
    if (!ok) fs::remove_all(destination, ec);
    return ok;
}

// The paths that name a file (or folder) below root, in their order.
std::vector<std::string> presentFiles(const std::string& root, const std::vector<std::string>& paths) {
    auto files = NSFileManager::defaultManager();
    std::vector<std::string> present;
    for (const auto& path : paths) {
        if (files->fileExistsAtPath(root + "/" + path)) present.push_back(path);
    }
    return present;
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
    ZUN_ASSERT_MAIN_THREAD();
    return updateRunning_ || repairsRunning_ > 0;
}

std::optional<std::vector<std::string>> ZUNStaticFilesManager::downloadingFiles() const {
    std::lock_guard lock(downloadingMutex_);
    return downloadingFiles_;
}

bool ZUNStaticFilesManager::isUpdatingFilePath(const std::string& relativePath) const {
    if (!isUpdating()) return false;
    std::lock_guard lock(downloadingMutex_);
    if (!downloadingFiles_) return false;
    return std::find(downloadingFiles_->begin(), downloadingFiles_->end(), relativePath) != downloadingFiles_->end();
}

// ---- Launch ----

void ZUNStaticFilesManager::setup() {
    ZUN_ASSERT_MAIN_THREAD();
    const std::string installed = staticFilesPathWithVersion(currentVersion());
    if (NSFileManager::defaultManager()->fileExistsAtPath(installed) && linkDestination() != normalized(installed)) {
        createSymbolicLinkForStaticFileWithDestPath(installed);
    }
    cleanUselessStaticFilesVersionPath();
    // What interrupted work left behind; nothing of an update or a repair can
    // be in flight while neither runs.
    if (!isUpdating()) removeLeftoversOfInterruptedWork();

    if (updateTimer_) updateTimer_->invalidate();
    if (recoverTimer_) recoverTimer_->invalidate();
    const std::weak_ptr<ZUNStaticFilesManager> weakSelf = self<ZUNStaticFilesManager>();
    updateTimer_ = NSTimer::scheduledTimerWithWeakTarget(kUpdateInterval, weakSelf,
                                                         &ZUNStaticFilesManager::updateTimerFired, Json(), true);
    recoverTimer_ = NSTimer::scheduledTimerWithWeakTarget(kRecoverInterval, weakSelf,
                                                          &ZUNStaticFilesManager::recoverTimerFired, Json(), true);
}

void ZUNStaticFilesManager::removeLeftoversOfInterruptedWork() {
    auto files = NSFileManager::defaultManager();
    // Partial downloads (".package_version_….zip.XXXXXX") and packages whose
    // install or repair was cut short.
    if (const auto entries = files->contentsOfDirectoryAtPath(downloadCacheDirectoryPath())) {
        for (const auto& name : *entries) files->removeItemAtPath(downloadCacheDirectoryPath() + "/" + name);
    }
    // New links of link switches cut short before their rename.
    const fs::path link(path());
    const std::string support = link.parent_path().string();
    if (const auto entries = files->contentsOfDirectoryAtPath(support)) {
        for (const auto& name : *entries) {
            if (isSwitchingLinkName(name, link.filename().string())) files->removeItemAtPath(support + "/" + name);
        }
    }
    // Staging folders of unpacks into the installed version.
    std::vector<std::string> folders{staticFilesPathWithVersion(currentVersion())};
    if (const auto linked = linkDestination()) folders.push_back(*linked);
    for (const auto& folder : folders) {
        const auto entries = files->contentsOfDirectoryAtPath(folder);
        if (!entries) continue;
        for (const auto& name : *entries) {
            if (isUnzipStagingName(name)) files->removeItemAtPath(folder + "/" + name);
        }
    }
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
    const std::string fresh = switchingLinkPath(link, counter++);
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
    const std::string trash = trashDirectoryPath();
    if (entries) {
        const std::string installed = normalized(staticFilesPathWithVersion(currentVersion()));
        const auto linked = linkDestination();
        static std::atomic<unsigned> counter{0};
        for (const auto& name : *entries) {
            const std::string full = normalized(realDirectoryPath() + "/" + name);
            if (full == installed || full == linked) continue;
            // One rename now; the files go later, on a background queue.
            std::error_code ec;
            fs::create_directories(trash, ec);
            const std::string moved =
                trash + "/" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" + name;
            if (::rename(full.c_str(), moved.c_str()) != 0) files->removeItemAtPath(full);
        }
    }
    if (!files->attributesOfItemAtPath(trash)) return;
    // Everything in the trash, including what a killed run left there.
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_BACKGROUND, 0), [trash] {
        std::error_code ec;
        std::vector<fs::path> items;
        for (const auto& entry : fs::directory_iterator(trash, ec)) items.push_back(entry.path());
        for (const auto& item : items) fs::remove_all(item, ec);
    });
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
    // The gate, on the main thread (at once when called there).
    ZUNRunBlockOnMainThread([strong] {
        if (strong->isUpdating()) return;
        strong->updateRunning_ = true;
        dispatch_async(strong->updateQueue_, [strong] { strong->startUpdate(); });
    });
}

void ZUNStaticFilesManager::startUpdate() {
    auto strong = self<ZUNStaticFilesManager>();
    {
        const auto remote = strong->server();
        if (!remote.filesInfo) {
            strong->finishUpdate(std::nullopt, false);
            return;
        }
        remote.filesInfo(
            strong->currentVersion(), [strong](const Json& envelope) { strong->updateWithFilesInfoEnvelope(envelope); },
            [strong] { strong->finishUpdate(std::nullopt, false); },
            [strong] { strong->finishUpdate(std::nullopt, false); });
    }
}

void ZUNStaticFilesManager::updateWithFilesInfoEnvelope(const Json& envelope) {
    if (!offeredVersionFits(envelope)) {
        finishUpdate(ZUNStaticFilesManagerUpdateFilesFailNotification, false);
        return;
    }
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
    {
        std::lock_guard lock(downloadingMutex_);
        downloadingFiles_ = fetch;
    }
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
        [strong, packagePath] {
            NSFileManager::defaultManager()->removeItemAtPath(packagePath);
            strong->finishUpdate(ZUNStaticFilesManagerUpdateFilesFailNotification, false);
        });
}

void ZUNStaticFilesManager::finishUpdate(std::optional<std::string> notification, bool takeDownloadedFiles) {
    // Nothing is downloaded any more: the list goes here, not on the main
    // thread, which only ends the update and posts.
    std::optional<std::vector<std::string>> downloaded;
    {
        std::lock_guard lock(downloadingMutex_);
        downloaded.swap(downloadingFiles_);
    }
    auto note = endingNotification(notification, ZUNStaticFilesManagerUpdateFilesSucceedNotification,
                                   takeDownloadedFiles && downloaded ? *downloaded : std::vector<std::string>());
    auto strong = self<ZUNStaticFilesManager>();
    dispatch_async(dispatch_get_main_queue(), [strong, note = std::move(note)]() mutable {
        strong->updateRunning_ = false;
        postEndingNotification(std::move(note), strong->updateQueue_);
    });
}

bool ZUNStaticFilesManager::updateWithPackageAtPath(const std::string& packagePath,
                                                    const std::shared_ptr<ZUNStaticFilesInfoModel>& newFilesInfo,
                                                    const std::map<std::string, std::string>& differences) {
    const bool installed = installPackageAtPath(packagePath, newFilesInfo, differences);
    // Installed or not, the package has served its purpose.
    NSFileManager::defaultManager()->removeItemAtPath(packagePath);
    return installed;
}

bool ZUNStaticFilesManager::installPackageAtPath(const std::string& packagePath,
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

    if (!ZUNStaticFilesPackageCheck::mayUnpack(packagePath, target) ||
        !ZipArchive::unzipFileAtPath(packagePath, target)) {
        files->removeItemAtPath(target);
        return false;
    }
    // The unchanged files, linked in from the installed version. Paths are
    // resolved from the two open version folders, and each folder is made
    // once: on a package of many files this loop is most of an update.
    const std::string installedRoot = path();
    const PlatformFolderHandle installedFolder(installedRoot);
    const PlatformFolderHandle targetFolder(target);
    std::unordered_set<std::string> madeFolders;
    for (const auto& [file, status] : differences) {
        if (status != ZUNStaticFileStatusFileSame) continue;
        const auto slash = file.find_last_of('/');
        if (slash != std::string::npos) {
            auto folder = file.substr(0, slash);
            if (!madeFolders.count(folder) && targetFolder.makeFolders(folder)) madeFolders.insert(std::move(folder));
        }
        if (targetFolder.linkFrom(installedFolder, file, file)) continue;
        if (errno == EEXIST) continue;  // the package brought it
        // Another file system, or a folder that could not be opened: by path,
        // copying where a link is not possible.
        const std::string destination = target + "/" + file;
        const std::string source = installedRoot + "/" + file;
        files->createDirectoryAtPath(fs::path(destination).parent_path().string(), true);
        NSErrorPtr error;
        if (!linkOrCopyFile(source, destination, &error)) reportStaticFileCopyError(source, error);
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
    if (!files->fileExistsAtPath(source)) {
        error = PlatformFileIO::errorForErrno(ENOENT, source, false, "Cannot copy");
        reportCopyErrorOfNoNewStaticFiles(source, error);
        return false;
    }
    std::error_code ec;
    const fs::path resolved = fs::canonical(source, ec);
    if (!linkOrCopyTree(ec ? source : resolved.string(), destination, &error)) {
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

ZUNStaticFilesManager::RepairRequest ZUNStaticFilesManager::reUpdateFileAtPaths(const std::vector<std::string>& paths) {
    if (paths.empty()) return RepairRequest::Refused;
    if (!std::all_of(paths.begin(), paths.end(), ZipArchive::isContainedRelativePath)) {
        dispatch_async(dispatch_get_main_queue(), [] {
            NSNotificationCenter::defaultCenter()->postNotificationName(
                ZUNStaticFilesManagerUpdateFilesFailNotification, nullptr);
        });
        return RepairRequest::Refused;
    }
    // Only paths neither being repaired nor given up for the installed version.
    const std::int64_t askedVersion = currentVersion();
    std::vector<std::string> fetch;
    bool running = false;
    {
        std::lock_guard lock(repairsMutex_);
        if (repairs_.version != askedVersion) repairs_ = RepairLedger{askedVersion, {}, {}};
        for (const auto& path : paths) {
            if (repairs_.givenUp.count(path)) continue;
            if (!repairs_.running.insert(path).second) {
                running = true;
                continue;
            }
            fetch.push_back(path);
        }
    }
    if (fetch.empty()) return running ? RepairRequest::AlreadyRunning : RepairRequest::GivenUp;

    auto strong = self<ZUNStaticFilesManager>();
    dispatch_async(updateQueue_, [strong, paths = std::move(fetch), askedVersion] {
        const std::string packagePath = strong->newPackagePathWithTimestampForVersion(strong->currentVersion());
        // A repair neither waits for nor refuses a running update; it only
        // keeps new updates from starting until it ends.
        dispatch_async(dispatch_get_main_queue(), [strong] { ++strong->repairsRunning_; });
        const auto remote = strong->server();
        if (!remote.filesInfo || !remote.package) {
            strong->endRepairOfPaths(askedVersion, paths, nullptr);
            strong->finishRepair(std::nullopt, paths);
            return;
        }
        auto fetchPackage = [strong, paths, packagePath, remote, askedVersion] {
            const std::int64_t version = strong->currentVersion();
            remote.package(
                version, paths, packagePath,
                [strong, paths, packagePath, version, askedVersion] {
                    const bool unpacked = strong->updateLocalFilesWithPackageAtPath(packagePath, version);
                    // Only what is there now was repaired: a package without
                    // any of the files repaired nothing.
                    auto present = presentFiles(strong->path(), paths);
                    strong->endRepairOfPaths(askedVersion, paths, &present);
                    const bool repairedAny = unpacked && !present.empty();
                    strong->finishRepair(repairedAny ? ZUNStaticFilesManagerReUpdateFilesSucceedNotification
                                                     : ZUNStaticFilesManagerUpdateFilesFailNotification,
                                         std::move(present));
                },
                [strong, paths, askedVersion] {
                    strong->endRepairOfPaths(askedVersion, paths, nullptr);
                    strong->finishRepair(ZUNStaticFilesManagerUpdateFilesFailNotification, paths);
                });
        };
        remote.filesInfo(
            strong->currentVersion(), [fetchPackage](const Json&) { fetchPackage(); }, fetchPackage,
            [strong, paths, askedVersion] {
                strong->endRepairOfPaths(askedVersion, paths, nullptr);
                strong->finishRepair(std::nullopt, paths);
            });
    });
    return RepairRequest::Started;
}

void ZUNStaticFilesManager::endRepairOfPaths(std::int64_t version, const std::vector<std::string>& paths,
                                             const std::vector<std::string>* present) {
    std::lock_guard lock(repairsMutex_);
    if (repairs_.version != version) return;  // another version was installed meanwhile
    for (const auto& path : paths) {
        repairs_.running.erase(path);
        if (present && std::find(present->begin(), present->end(), path) == present->end()) {
            repairs_.givenUp.insert(path);
        }
    }
}

void ZUNStaticFilesManager::finishRepair(std::optional<std::string> notification, std::vector<std::string> paths) {
    auto note = endingNotification(notification, ZUNStaticFilesManagerReUpdateFilesSucceedNotification, paths);
    auto strong = self<ZUNStaticFilesManager>();
    dispatch_async(dispatch_get_main_queue(), [strong, note = std::move(note)]() mutable {
        if (strong->repairsRunning_ > 0) --strong->repairsRunning_;
        postEndingNotification(std::move(note), strong->updateQueue_);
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
        // Checked whole first: a clash found while moving files into place
        // would leave part of the package in the installed folder.
        if (createDirectoryIfNeededForPath(folder) && ZUNStaticFilesPackageCheck::mayUnpack(packagePath, folder) &&
            ZipArchive::unzipFileAtPath(packagePath, folder)) {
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
