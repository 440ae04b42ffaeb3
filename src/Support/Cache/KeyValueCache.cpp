#include "Support/Cache/KeyValueCache.h"

#include <map>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSJSONSerialization.h"
#include "Platform/Foundation/NSPathUtilities.h"
#include "Support/Cache/KeyValueCacheCompletion.h"
#include "Support/Cache/KeyValueDiskCache.h"
#include "Support/Cache/KeyValueMemoryCache.h"

namespace {

constexpr std::size_t kMaxFolderNameLength = 255;  // bytes of one file name
constexpr long kInvalidFileNameError = 514;        // the Cocoa domain's "invalid file name" write error

std::mutex gKeyValueCacheRegistryMutex;
std::map<std::string, std::weak_ptr<KeyValueCache>>& keyValueCacheRegistry() {
    static auto* caches = new std::map<std::string, std::weak_ptr<KeyValueCache>>();
    return *caches;
}

NSErrorPtr invalidNameError(const std::string& name, const std::string& why) {
    return NSError::errorWithDomain(NSCocoaErrorDomain, kInvalidFileNameError,
                                    Json{{NSLocalizedDescriptionKey, "The cache name \"" + name + "\" " + why}});
}

std::optional<NSData> serialized(const Json& object) {
    try {
        return dataFromString(object.dump());
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;  // text that is not UTF-8
    }
}

Json parsed(const std::optional<NSData>& bytes) {
    if (!bytes) return nullptr;
    return NSJSONSerialization::JSONObjectWithData(*bytes, NSJSONReadingAllowFragments).value_or(nullptr);
}

}  // namespace

std::string KeyValueCache::folderNameForName(const std::string& name) {
    if (name == "." || name == "..") return name == "." ? "%2E" : "%2E%2E";
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string folder;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.') {
            folder += c;
        } else {
            folder += '%';
            folder += kHex[byte >> 4];
            folder += kHex[byte & 0xF];
        }
    }
    return folder.size() > kMaxFolderNameLength ? std::string() : folder;
}

std::shared_ptr<KeyValueCache> KeyValueCache::initWithName(const std::string& name, NSErrorPtr* error) {
    return initWithName(name, std::string(), error);
}

std::shared_ptr<KeyValueCache> KeyValueCache::initWithName(const std::string& name, const std::string& rootPath,
                                                           NSErrorPtr* error) {
    if (name.empty()) {
        NSErrorAssign(error, invalidNameError(name, "is empty"));
        return nullptr;
    }
    const std::string folder = folderNameForName(name);
    if (folder.empty()) {
        NSErrorAssign(error, invalidNameError(name, "is too long for a folder name"));
        return nullptr;
    }
    std::string root = rootPath;
    if (root.empty()) root = NSSearchPathForDirectoriesInDomains(NSCachesDirectory, NSUserDomainMask, true).at(0);
    std::lock_guard<std::mutex> lock(gKeyValueCacheRegistryMutex);
    auto disk = KeyValueDiskCache::initWithPath(root + "/" + folder, error);
    if (!disk) return nullptr;
    auto& caches = keyValueCacheRegistry();
    if (auto it = caches.find(disk->path()); it != caches.end()) {
        if (auto live = it->second.lock()) return live;
    }
    std::shared_ptr<KeyValueCache> cache(new KeyValueCache(name, KeyValueMemoryCache::create(), std::move(disk)));
    caches[cache->path()] = cache;
    return cache;
}

KeyValueCache::KeyValueCache(std::string name, std::shared_ptr<KeyValueMemoryCache> memory,
                             std::shared_ptr<KeyValueDiskCache> disk)
    : name_(std::move(name)), memoryCache_(std::move(memory)), diskCache_(std::move(disk)) {}

KeyValueCache::~KeyValueCache() {
    std::lock_guard<std::mutex> lock(gKeyValueCacheRegistryMutex);
    auto& caches = keyValueCacheRegistry();
    if (auto it = caches.find(path()); it != caches.end() && it->second.expired()) caches.erase(it);
}

const std::string& KeyValueCache::path() const {
    return diskCache_->path();
}

void KeyValueCache::mutate(const std::function<void(KeyValueMemoryCache&)>& memoryChange, const DiskWork& diskWork,
                           const std::string* storedKey, DoneBlock block) {
    std::lock_guard<std::mutex> lock(mutex_);
    memoryChange(*memoryCache_);
    ++pending_;
    const std::uint64_t began = ++mutations_;
    std::optional<std::string> key;
    if (storedKey) key = *storedKey;
    diskWork(*diskCache_,
             [cache = self<KeyValueCache>(), began, key = std::move(key), block = std::move(block)](bool success) {
                 {
                     std::lock_guard<std::mutex> lock(cache->mutex_);
                     // A store that failed leaves no value in memory, unless a newer call owns it already.
                     if (!success && key && cache->mutations_ == began) cache->memoryCache_->removeObjectForKey(*key);
                     --cache->pending_;
                     ++cache->mutations_;
                 }
                 if (block) block(success);
             });
}

bool KeyValueCache::waitFor(const std::function<void(DoneBlock)>& start) {
    auto done = dispatch_semaphore_create(0);
    auto result = std::make_shared<bool>(false);
    start([done, result](bool success) {
        *result = success;
        dispatch_semaphore_signal(done);
    });
    dispatch_semaphore_wait(done, DISPATCH_TIME_FOREVER);
    return *result;
}

KeyValueCache::ReadTicket KeyValueCache::beginRead() {
    std::lock_guard<std::mutex> lock(mutex_);
    return {mutations_, pending_ == 0};
}

void KeyValueCache::promote(const std::string& key, const NSData& object, ReadTicket ticket) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (ticket.quiet && mutations_ == ticket.mutations) memoryCache_->setObject(object, key);
}

// --- synchronous calls ---

bool KeyValueCache::containsObjectForKey(const std::string& key) {
    return memoryCache_->containsObjectForKey(key) || diskCache_->containsObjectForKey(key);
}

std::optional<NSData> KeyValueCache::objectForKey(const std::string& key) {
    if (auto object = memoryCache_->objectForKey(key)) return object;
    const ReadTicket ticket = beginRead();
    auto object = diskCache_->objectForKey(key);
    if (object) promote(key, *object, ticket);
    return object;
}

bool KeyValueCache::setObject(const NSData& object, const std::string& key) {
    return waitFor([&](DoneBlock done) { setObject(object, key, std::move(done)); });
}

bool KeyValueCache::removeObjectForKey(const std::string& key) {
    return waitFor([&](DoneBlock done) { removeObjectForKey(key, std::move(done)); });
}

bool KeyValueCache::removeAllObjects() {
    return waitFor([&](DoneBlock done) { removeAllObjects(std::move(done)); });
}

Json KeyValueCache::jsonObjectForKey(const std::string& key) {
    return parsed(objectForKey(key));
}

bool KeyValueCache::setJsonObject(const Json& object, const std::string& key) {
    auto bytes = serialized(object);
    return bytes && setObject(*bytes, key);
}

// --- asynchronous calls ---

void KeyValueCache::containsObjectForKey(const std::string& key, ContainsBlock block) {
    if (memoryCache_->containsObjectForKey(key)) {
        completeOnGlobalQueue(std::move(block), key, true);
        return;
    }
    diskCache_->containsObjectForKey(key, std::move(block));
}

void KeyValueCache::objectForKey(const std::string& key, ObjectBlock block) {
    if (auto object = memoryCache_->objectForKey(key)) {
        completeOnGlobalQueue(std::move(block), key, std::move(object));
        return;
    }
    const ReadTicket ticket = beginRead();
    diskCache_->objectForKey(key, [cache = self<KeyValueCache>(), ticket, block = std::move(block)](
                                      const std::string& key, std::optional<NSData> object) {
        if (object) cache->promote(key, *object, ticket);
        if (block) block(key, std::move(object));
    });
}

void KeyValueCache::setObject(NSData object, const std::string& key, DoneBlock block) {
    mutate([&](KeyValueMemoryCache& memory) { memory.setObject(object, key); },
           [&](KeyValueDiskCache& disk, DoneBlock done) { disk.setObject(std::move(object), key, std::move(done)); },
           &key, std::move(block));
}

void KeyValueCache::removeObjectForKey(const std::string& key, DoneBlock block) {
    mutate([&](KeyValueMemoryCache& memory) { memory.removeObjectForKey(key); },
           [&](KeyValueDiskCache& disk, DoneBlock done) { disk.removeObjectForKey(key, std::move(done)); }, nullptr,
           std::move(block));
}

void KeyValueCache::removeAllObjects(DoneBlock block) {
    mutate([](KeyValueMemoryCache& memory) { memory.removeAllObjects(); },
           [](KeyValueDiskCache& disk, DoneBlock done) { disk.removeAllObjects(std::move(done)); }, nullptr,
           std::move(block));
}

void KeyValueCache::jsonObjectForKey(const std::string& key, JsonBlock block) {
    objectForKey(key, [block = std::move(block)](const std::string& key, std::optional<NSData> object) {
        if (block) block(key, parsed(object));
    });
}

void KeyValueCache::setJsonObject(const Json& object, const std::string& key, DoneBlock block) {
    auto bytes = serialized(object);
    if (!bytes) {
        completeOnGlobalQueue(std::move(block), false);
        return;
    }
    setObject(std::move(*bytes), key, std::move(block));
}
