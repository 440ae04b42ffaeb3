#include "General/Base/Cache/ZUNPermanentURLCache.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "Platform/CFNetwork/NSURLCache.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSFileManager.h"
#include "Platform/Foundation/NSPathUtilities.h"
#include "Platform/Foundation/NSURLRequest.h"
#include "Platform/Foundation/NSURLResponse.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Support/Cache/KeyValueCache.h"
#include "Support/Cache/KeyValueDiskCache.h"
#include "Support/Cache/KeyValueMemoryCache.h"
#include "Support/Database/DatabaseQueue.h"
#include "Support/Database/DatabaseResultSet.h"

namespace {
bool isGET(const NSURLRequest& request) {
    std::string method = request.HTTPMethod();
    for (char& c : method) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return method == "GET";
}

// The entry key of a request: its URL's absolute text; none without a URL.
const std::string* keyOfRequest(const NSURLRequest& request) {
    return request.URL() ? &request.URL()->absoluteString() : nullptr;
}
}  // namespace

std::shared_ptr<ZUNPermanentURLCache> ZUNPermanentURLCache::sharedCache() {
    // Made once and never destroyed: it lives until the process ends, past
    // the static objects its destructor would need.
    static const auto* shared = new std::shared_ptr<ZUNPermanentURLCache>(init());
    return *shared;
}

std::shared_ptr<ZUNPermanentURLCache> ZUNPermanentURLCache::init() {
    std::shared_ptr<ZUNPermanentURLCache> cache(new ZUNPermanentURLCache());
    cache->setupCache();
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0),
                   [cache] { cache->migrateLegacyStoreIfNeeded(); });
    return cache;
}

ZUNPermanentURLCache::ZUNPermanentURLCache() = default;

ZUNPermanentURLCache::~ZUNPermanentURLCache() = default;

void ZUNPermanentURLCache::setupCache() {
    auto cache = KeyValueCache::initWithName(kCacheName);
    if (cache) {
        cache->memoryCache()->setCountLimit(kMemoryCountLimit);
        cache->memoryCache()->setShouldRemoveAllObjectsWhenEnteringBackground(false);
        cache->diskCache()->setAgeLimit(kDiskAgeLimit);
        cache->diskCache()->setFreeDiskSpaceLimit(kFreeDiskSpaceLimit);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    cache_ = std::move(cache);
}

std::shared_ptr<KeyValueCache> ZUNPermanentURLCache::cache() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return cache_;
}

std::shared_ptr<DatabaseQueue> ZUNPermanentURLCache::legacyStoreQueue() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return legacyStoreQueue_;
}

void ZUNPermanentURLCache::storeCachedResponse(const std::shared_ptr<NSCachedURLResponse>& cachedResponse,
                                               const NSURLRequest& request) {
    const auto cache = this->cache();
    const std::string* key = keyOfRequest(request);
    if (!cache || !cachedResponse || !key || !isGET(request)) return;
    const auto* http = dynamic_cast<const NSHTTPURLResponse*>(cachedResponse->response().get());
    if (!http || http->statusCode() != 200) return;
    NSData bytes;
    try {
        bytes = cachedResponse->archivedData();
    } catch (const Json::exception&) {
        return;  // user info with text that cannot be written: nothing to keep
    }
    std::lock_guard<std::mutex> lock(storeMutex_);
    cache->setObject(std::move(bytes), *key, nullptr);
}

std::shared_ptr<NSCachedURLResponse> ZUNPermanentURLCache::cachedResponseForRequest(const NSURLRequest& request) {
    const auto cache = this->cache();
    const std::string* key = keyOfRequest(request);
    if (!cache || !key || !isGET(request)) return nullptr;
    const auto bytes = cache->objectForKey(*key);
    if (!bytes) return nullptr;
    return NSCachedURLResponse::cachedResponseWithArchivedData(*bytes);
}

void ZUNPermanentURLCache::removeCachedResponseForRequest(const NSURLRequest& request) {
    const auto cache = this->cache();
    const std::string* key = keyOfRequest(request);
    if (!cache || !key || !isGET(request)) return;
    cache->removeObjectForKey(*key, nullptr);
}

void ZUNPermanentURLCache::removeAllCachedResponses() {
    const auto cache = this->cache();
    std::lock_guard<std::mutex> lock(storeMutex_);
    ++removals_;
    if (cache) cache->removeAllObjects(nullptr);
}

std::string ZUNPermanentURLCache::legacyStoreFilePath() const {
    const std::string support =
        NSSearchPathForDirectoriesInDomains(NSApplicationSupportDirectory, NSUserDomainMask, true).front();
    return support + "/" + kLegacyStoreFolderName + "/" + kLegacyStoreFileName;
}

void ZUNPermanentURLCache::migrateLegacyStoreIfNeeded() {
    std::call_once(migrationOnce_, [this] {
        if (!NSUserDefaults::standardUserDefaults()->objectForKey(kCacheName).is_null()) return;
        loadLegacyStore();
        copyCachedDataFromLegacyStore();
        clearLegacyStore();
    });
}

void ZUNPermanentURLCache::loadLegacyStore() {
    const std::string path = legacyStoreFilePath();
    bool isDirectory = false;
    if (!NSFileManager::defaultManager()->fileExistsAtPath(path, &isDirectory) || isDirectory) return;
    {
        std::lock_guard<std::mutex> lock(storeMutex_);
        removalsAtLoad_ = removals_;
    }
    auto queue = DatabaseQueue::databaseQueueWithPath(path, Database::OpenMode::ReadOnly);
    std::lock_guard<std::mutex> lock(mutex_);
    legacyStoreQueue_ = std::move(queue);
}

void ZUNPermanentURLCache::copyCachedDataFromLegacyStore() {
    const auto queue = legacyStoreQueue();
    const auto cache = this->cache();
    if (!queue || !cache) return;
    queue->inDatabase([&](Database& db) {
        auto rows = db.executeQuery(std::string("SELECT * FROM ") + kLegacyStoreTableName);
        if (!rows) return;
        while (rows->next()) {
            auto key = rows->stringForColumn("request_key");
            auto data = rows->dataForColumn("cached_response_data");
            if (!key || key->empty() || !data) continue;
            std::lock_guard<std::mutex> lock(storeMutex_);
            // The answers were removed since the store was opened (the user
            // changed): the rest of the old store must not come back.
            if (removals_ != removalsAtLoad_) break;
            // A fresher answer arrived while the move ran: keep it.
            if (cache->containsObjectForKey(*key)) continue;
            cache->diskCache()->setObject(std::move(*data), *key, nullptr);
        }
        rows->close();
    });
}

void ZUNPermanentURLCache::clearLegacyStore() {
    std::shared_ptr<DatabaseQueue> queue;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue = std::move(legacyStoreQueue_);
        legacyStoreQueue_ = nullptr;
    }
    if (queue) queue->close();
    const std::string path = legacyStoreFilePath();
    for (const std::string& item : {path, path + "-journal", path + "-wal", path + "-shm"}) {
        if (std::error_code ec; !std::filesystem::exists(std::filesystem::symlink_status(item, ec))) continue;
        // Tried again at the next launch.
        if (!removeLegacyStoreItemAtPath(item)) return;
    }
    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->setBool(true, kCacheName);
    defaults->synchronize();
}

bool ZUNPermanentURLCache::removeLegacyStoreItemAtPath(const std::string& path) {
    return NSFileManager::defaultManager()->removeItemAtPath(path);
}
