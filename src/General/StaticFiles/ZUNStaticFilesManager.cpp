#include "General/StaticFiles/ZUNStaticFilesManager.h"

#include <charconv>

#include "General/Analytics/ZUNAnalyticsEventOperations.h"
#include "General/Base/HTTP/ZUNStaticResourcesVersionCheck.h"
#include "General/StaticFiles/ZUNStaticFilesInfoModel.h"
#include "Platform/Foundation/NSBundle.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSFileManager.h"
#include "Platform/Foundation/NSJSONSerialization.h"
#include "Platform/Foundation/NSPathUtilities.h"
#include "Platform/Foundation/NSTimer.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Support/Model/JSONAdapter.h"

namespace {

std::string applicationSupportPath() {
    return NSSearchPathForDirectoriesInDomains(NSApplicationSupportDirectory, NSUserDomainMask, true).front();
}

std::shared_ptr<ZUNStaticFilesInfoModel> defaultFilesInfo() {
    return ZUNStaticFilesInfoModel::modelWithDictionary(ZUNStaticFilesManager::defaultFilesInfoDict());
}

// Seconds as the shortest decimal text that reads back as the same double,
// with its fraction ("1481234567.25").
std::string decimalText(double seconds) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, seconds, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

}  // namespace

std::shared_ptr<ZUNStaticFilesManager> ZUNStaticFilesManager::manager() {
    static const std::shared_ptr<ZUNStaticFilesManager> shared = std::make_shared<ZUNStaticFilesManager>();
    return shared;
}

ZUNStaticFilesManager::ZUNStaticFilesManager()
    : updateQueue_(dispatch_queue_create("ZUNStaticFilesUpdateQueue", DISPATCH_QUEUE_SERIAL)),
      server_(interfaceManagerServer(updateQueue_)) {
    // The static-file error reports carry the installed version.
    ZUNSetStaticFilesVersionProvider([] { return ZUNStaticFilesManager::manager()->currentVersion(); });
    // Every successful answer of the request pipeline announces the server's version.
    ZUNSetStaticResourcesVersionHandler([](const std::optional<std::string>& headerValue) {
        ZUNStaticFilesManager::manager()->checkStaticResourcesVersion(headerValue);
    });
}

ZUNStaticFilesManager::~ZUNStaticFilesManager() {
    if (updateTimer_) updateTimer_->invalidate();
    if (recoverTimer_) recoverTimer_->invalidate();
}

std::int64_t ZUNStaticFilesManager::currentVersion() const {
    return localFilesInfo()->packageVersion;
}

std::string ZUNStaticFilesManager::path() const {
    return applicationSupportPath() + "/static";
}

std::string ZUNStaticFilesManager::pathInBundle() const {
    return NSBundle::mainBundle()->resourcePath() + "/static";
}

std::shared_ptr<ZUNStaticFilesInfoModel> ZUNStaticFilesManager::localFilesInfo() const {
    const Json stored = NSUserDefaults::standardUserDefaults()->dictionaryForKey(ZUNStaticFilesInfoKey);
    if (stored.is_object()) {
        if (auto model = ZUNStaticFilesInfoModel::modelWithDictionary(stored)) return model;
    }
    return defaultFilesInfo();
}

std::shared_ptr<ZUNStaticFilesInfoModel> ZUNStaticFilesManager::bundleFilesInfo() const {
    const auto file = NSBundle::mainBundle()->pathForResource("static_files_info", "json");
    if (file) {
        if (const auto data = dataWithContentsOfFile(*file)) {
            const Json parsed = NSJSONSerialization::JSONObjectWithData(*data).value_or(nullptr);
            if (parsed.is_object()) {
                if (auto model = ZUNStaticFilesInfoModel::modelWithDictionary(parsed)) return model;
            }
        }
    }
    return defaultFilesInfo();
}

Json ZUNStaticFilesManager::defaultFilesInfoDict() {
    return Json{{"version", 0}, {"files", Json::array()}};
}

bool ZUNStaticFilesManager::saveToLocalWithFilesInfo(const std::shared_ptr<ZUNStaticFilesInfoModel>& filesInfo) {
    if (!filesInfo) return false;
    const Json dictionary = JSONAdapter::JSONDictionaryFromModel(*filesInfo);
    if (!dictionary.is_object()) return false;
    auto defaults = NSUserDefaults::standardUserDefaults();
    const Json previous = defaults->objectForKey(ZUNStaticFilesInfoKey);
    // The defaults refuse values holding a null (a file without a digest, a
    // null element) and keep what was stored.
    if (!defaults->setObject(dictionary, ZUNStaticFilesInfoKey)) return false;
    if (defaults->synchronize()) return true;
    // Not on disk (a full disk): the record in memory goes back too, so that
    // neither currentVersion() nor a later write of the defaults names a
    // version the caller is about to give up. The file still holds the
    // previous record.
    if (previous.is_null()) {
        defaults->removeObjectForKey(ZUNStaticFilesInfoKey);
    } else {
        defaults->setObject(previous, ZUNStaticFilesInfoKey);
    }
    return false;
}

std::string ZUNStaticFilesManager::realDirectoryPath() const {
    return applicationSupportPath() + "/static_real";
}

std::string ZUNStaticFilesManager::trashDirectoryPath() const {
    return applicationSupportPath() + "/static_trash";
}

std::string ZUNStaticFilesManager::downloadCacheDirectoryPath() const {
    return NSTemporaryDirectory() + "static_download_cache";
}

std::string ZUNStaticFilesManager::staticFilesPathWithVersion(std::int64_t version) const {
    return realDirectoryPath() + "/static_version_" + std::to_string(version);
}

std::string ZUNStaticFilesManager::newPackagePathWithVersion(std::int64_t version) {
    return packagePathInCache("package_version_" + std::to_string(version) + ".zip");
}

std::string ZUNStaticFilesManager::newPackagePathWithTimestampForVersion(std::int64_t version) {
    const double now = NSDate::date().timeIntervalSince1970();
    return packagePathInCache("package_version_" + std::to_string(version) + "_time_" + decimalText(now) + ".zip");
}

std::string ZUNStaticFilesManager::packagePathInCache(const std::string& name) {
    createStaticDownloadCacheDirectoryIfNeeded();
    std::string packagePath = downloadCacheDirectoryPath() + "/" + name;
    auto files = NSFileManager::defaultManager();
    if (files->attributesOfItemAtPath(packagePath)) files->removeItemAtPath(packagePath);
    return packagePath;
}

bool ZUNStaticFilesManager::createDirectoryIfNeededForPath(const std::string& folder) {
    auto files = NSFileManager::defaultManager();
    bool isDirectory = false;
    const bool exists = files->fileExistsAtPath(folder, &isDirectory);
    if (exists && isDirectory) return true;
    // A file, or a link that leads to no folder (a dangling one included).
    if (files->attributesOfItemAtPath(folder) && !files->removeItemAtPath(folder)) return false;
    return files->createDirectoryAtPath(folder, true);
}

bool ZUNStaticFilesManager::createStaticDownloadCacheDirectoryIfNeeded() {
    return createDirectoryIfNeededForPath(downloadCacheDirectoryPath());
}

bool ZUNStaticFilesManager::createStaticRealDirectoryIfNeeded() {
    return createDirectoryIfNeededForPath(realDirectoryPath());
}
