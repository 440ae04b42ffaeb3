#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSData.h"
#include "Platform/Foundation/NSError.h"
#include "Platform/Foundation/NSObject.h"
#include "Support/Cache/KeyValueDiskCache.h"

class KeyValueMemoryCache;

// A named memory-and-disk key-value cache: values are bytes (or JSON, kept as
// its serialised text) under text keys. Reads look in memory first, then on
// disk, and keep what the disk answered in memory; writes go to both layers.
// The layers are reachable for their limits and for work on one layer alone.
//
// Every call is safe from any thread. The synchronous calls return when both
// layers are done. The asynchronous ones update memory at once (a read right
// after an asynchronous store finds the value), queue the disk work behind
// every earlier call, and run the block afterwards on the global queue of
// default priority. A store answers false when the disk write failed; the
// value is then dropped from memory as well, so the cache never answers a
// value it could not keep.
//
// One object per folder: initWithName answers the live cache of a folder that
// is already open, with the limits its creator set.
class KeyValueCache : public NSObject {
public:
    using ObjectBlock = KeyValueDiskCache::ObjectBlock;
    using JsonBlock = std::function<void(const std::string& key, const Json& object)>;
    using ContainsBlock = KeyValueDiskCache::ContainsBlock;
    using DoneBlock = KeyValueDiskCache::DoneBlock;

    // The cache kept in the folder named after `name` inside rootPath (by
    // default, or when rootPath is empty, the app's Caches directory). The name is escaped into a single
    // folder name: every byte outside A-Z a-z 0-9 "-" "_" "." becomes %XX,
    // and the names "." and ".." are escaped whole, so no name leaves the
    // root. None, with *error set, for an empty name, a name whose escaped
    // form is longer than a file name may be, or a folder that cannot be made.
    static std::shared_ptr<KeyValueCache> initWithName(const std::string& name, NSErrorPtr* error = nullptr);
    static std::shared_ptr<KeyValueCache> initWithName(const std::string& name, const std::string& rootPath,
                                                       NSErrorPtr* error = nullptr);
    ~KeyValueCache() override;

    const std::string& name() const { return name_; }
    const std::string& path() const;  // the cache's folder
    const std::shared_ptr<KeyValueMemoryCache>& memoryCache() const { return memoryCache_; }
    const std::shared_ptr<KeyValueDiskCache>& diskCache() const { return diskCache_; }

    // Synchronous calls.
    bool containsObjectForKey(const std::string& key);
    std::optional<NSData> objectForKey(const std::string& key);
    bool setObject(const NSData& object, const std::string& key);
    // False when the disk had a file it could not remove.
    bool removeObjectForKey(const std::string& key);
    bool removeAllObjects();
    // Null when there is no entry or its bytes are not JSON.
    Json jsonObjectForKey(const std::string& key);
    // False, storing nothing and keeping the earlier value, for JSON that
    // cannot be serialised (text that is not UTF-8).
    bool setJsonObject(const Json& object, const std::string& key);

    // Asynchronous calls; a block may be empty (nullptr) where nothing is asked.
    void containsObjectForKey(const std::string& key, ContainsBlock block);
    void objectForKey(const std::string& key, ObjectBlock block);
    void setObject(NSData object, const std::string& key, DoneBlock block);
    void removeObjectForKey(const std::string& key, DoneBlock block);
    void removeAllObjects(DoneBlock block);
    void jsonObjectForKey(const std::string& key, JsonBlock block);
    void setJsonObject(const Json& object, const std::string& key, DoneBlock block);

    // The folder name a cache name is kept under (empty for a name that
    // cannot be used).
    static std::string folderNameForName(const std::string& name);

private:
    KeyValueCache(std::string name, std::shared_ptr<KeyValueMemoryCache> memory,
                  std::shared_ptr<KeyValueDiskCache> disk);

    // Stores and removals change memory and queue their disk work in one
    // step under mutex_, so the disk sees them in the order memory did. A
    // value read from disk goes into memory only when no store or removal
    // was under way when the read began and none began since, so that a late
    // read never brings back a value that was replaced or removed.
    struct ReadTicket {
        std::uint64_t mutations;
        bool quiet;
    };
    using DiskWork = std::function<void(KeyValueDiskCache&, KeyValueDiskCache::DoneBlock)>;
    void mutate(const std::function<void(KeyValueMemoryCache&)>& memoryChange, const DiskWork& diskWork,
                const std::string* storedKey, DoneBlock block);
    // The asynchronous call `start` makes, waited for.
    static bool waitFor(const std::function<void(DoneBlock)>& start);
    ReadTicket beginRead();
    void promote(const std::string& key, const NSData& object, ReadTicket ticket);

    const std::string name_;
    const std::shared_ptr<KeyValueMemoryCache> memoryCache_;
    const std::shared_ptr<KeyValueDiskCache> diskCache_;
    std::mutex mutex_;
    std::uint64_t mutations_ = 0;  // bumped when a store or removal begins and when it ends
    std::uint64_t pending_ = 0;    // stores and removals begun and not ended
};
