#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "Platform/Foundation/NSObject.h"

class DatabaseQueue;
class KeyValueCache;
class NSCachedURLResponse;
class NSURLRequest;

// A memory-and-disk store of GET answers, apart from the URL loading system:
// screens that must fill at once read their last answer from it before the
// network answers. Only answers with status 200 to GET requests are kept,
// under the request URL's absolute text, for at most 10 days.
//
// Values are NSCachedURLResponse::archivedData() bytes (the layout is in
// docs/general-url-caches.md); bytes that do not unarchive read as no answer.
//
// An earlier version of the app kept these answers in an SQLite file
// (legacyStoreFilePath(), table "url_cache_response"); the first use after
// an update moves them into the cache on a background queue and deletes the
// file. A user-defaults flag named after the cache (kCacheName) records that
// the move is done; a deletion that fails leaves the flag unset, so the next
// launch tries again.
//
// Every call is safe from any thread.
class ZUNPermanentURLCache : public NSObject {
public:
    // The cache's name: its folder under Caches and the key of the move's flag.
    static constexpr const char* kCacheName = "ZUNPermanentURLCache";
    static constexpr std::size_t kMemoryCountLimit = 25;
    static constexpr double kDiskAgeLimit = 864000;                  // 10 days
    static constexpr std::uint64_t kFreeDiskSpaceLimit = 536870912;  // 512 MiB
    // The earlier store: <Application Support>/<kLegacyStoreFolderName>/Cache.db.
    static constexpr const char* kLegacyStoreFolderName = "ZUNPermanentURLCache";
    static constexpr const char* kLegacyStoreFileName = "Cache.db";
    static constexpr const char* kLegacyStoreTableName = "url_cache_response";

    // The one instance, made by init() on first use.
    static std::shared_ptr<ZUNPermanentURLCache> sharedCache();
    // A new instance: runs setupCache(), then queues migrateLegacyStoreIfNeeded()
    // on the global queue of default priority.
    static std::shared_ptr<ZUNPermanentURLCache> init();
    ~ZUNPermanentURLCache() override;

    // Opens the cache named kCacheName: at most 25 answers in memory, kept
    // when the app enters the background; on disk, answers older than 10 days
    // are dropped, and the disk part gives way while less than 512 MiB is free.
    void setupCache();

    // Keeps a copy of the answer when the request is a GET (any case), the
    // response is HTTP with status 200, and the cache, the response and the
    // request's URL are there; otherwise does nothing. Returns at once: the
    // disk write runs in the background (a read right after finds the answer).
    void storeCachedResponse(const std::shared_ptr<NSCachedURLResponse>& cachedResponse, const NSURLRequest& request);
    // The kept answer of a GET request; none for other methods, a request
    // without a URL, no entry or bytes that do not unarchive.
    std::shared_ptr<NSCachedURLResponse> cachedResponseForRequest(const NSURLRequest& request);
    // Removes the answer of a GET request.
    void removeCachedResponseForRequest(const NSURLRequest& request);
    // Removes every answer from memory at once and from disk in the
    // background (reads that follow already find none). A move of the
    // earlier store that is under way stops: its answers belong to the
    // session that just ended.
    void removeAllCachedResponses();

    // The move of the earlier store, once per instance (a second call waits
    // for the first to finish and returns). Answers the cache already holds
    // are kept: the store's older copies never replace them.
    void migrateLegacyStoreIfNeeded();
    // Opens the earlier store read-only into legacyStoreQueue() when a file
    // is there (no file, a folder or a file that does not open: none).
    void loadLegacyStore();
    // Copies every row of the store into the disk part of the cache, skipping
    // keys the cache holds; nothing more once removeAllCachedResponses has
    // run since loadLegacyStore.
    void copyCachedDataFromLegacyStore();
    // Closes and drops legacyStoreQueue(), deletes whatever is at the store's
    // path (and SQLite's side files), then sets the flag and writes the user
    // defaults at once. A deletion that fails leaves the flag unset.
    void clearLegacyStore();
    std::string legacyStoreFilePath() const;

    std::shared_ptr<DatabaseQueue> legacyStoreQueue() const;
    std::shared_ptr<KeyValueCache> cache() const;

protected:
    ZUNPermanentURLCache();
    // Deletes the item at path (file or folder); false when it could not.
    virtual bool removeLegacyStoreItemAtPath(const std::string& path);

private:
    mutable std::mutex mutex_;  // guards cache_ and legacyStoreQueue_
    std::shared_ptr<KeyValueCache> cache_;
    std::shared_ptr<DatabaseQueue> legacyStoreQueue_;
    // Stores, removals of everything and each row of the move run under
    // storeMutex_, so that the move's check for a fresher answer and its
    // write have no store between them. removals_ counts
    // removeAllCachedResponses calls; removalsAtLoad_ is its value when the
    // earlier store was opened.
    std::mutex storeMutex_;
    std::uint64_t removals_ = 0;
    std::uint64_t removalsAtLoad_ = 0;
    std::once_flag migrationOnce_;
};
