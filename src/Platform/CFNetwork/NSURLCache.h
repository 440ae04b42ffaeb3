#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSData.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/NSURLRequest.h"
#include "Platform/Foundation/NSURLResponse.h"

enum NSURLCacheStoragePolicy : unsigned long {
    NSURLCacheStorageAllowed = 0,
    NSURLCacheStorageAllowedInMemoryOnly = 1,
    NSURLCacheStorageNotAllowed = 2,
};

// One stored answer: the response (an NSHTTPURLResponse for HTTP), its body,
// free user info and where it may be kept. Immutable once made.
class NSCachedURLResponse : public NSObject {
public:
    NSCachedURLResponse(std::shared_ptr<NSURLResponse> response, NSData data,
                        NSURLCacheStoragePolicy storagePolicy = NSURLCacheStorageAllowed);
    NSCachedURLResponse(std::shared_ptr<NSURLResponse> response, NSData data, const Json& userInfo,
                        NSURLCacheStoragePolicy storagePolicy);
    ~NSCachedURLResponse() override;

    const std::shared_ptr<NSURLResponse>& response() const { return response_; }
    const NSData& data() const { return data_; }
    // Null unless one was given.
    const Json& userInfo() const;
    NSURLCacheStoragePolicy storagePolicy() const { return storagePolicy_; }

    // The wall time (PlatformClock::wallTime) at which the answer arrived: the
    // age of a stored answer is counted from it. Our own addition; kept by
    // archivedData.
    double responseTime() const { return responseTime_; }
    void setResponseTime(double secondsSince1970) { responseTime_ = secondsSince1970; }

    // The whole record as bytes and back (for disk stores); none for bytes
    // that are not such a record.
    NSData archivedData() const;
    static std::shared_ptr<NSCachedURLResponse> cachedResponseWithArchivedData(const NSData& bytes);

private:
    std::shared_ptr<NSURLResponse> response_;
    NSData data_;
    std::unique_ptr<Json> userInfo_;
    NSURLCacheStoragePolicy storagePolicy_;
    double responseTime_;
};

// The store of answers that the URL loading system consults and fills:
// a memory part and a disk part, each with a capacity in bytes. Answers are
// keyed by the request's URL (without its fragment). Thread-safe.
//
// What the loader stores and when it serves a stored answer is described in
// docs/platform-url-loading.md ("Cache"). Subclasses (the app's own caches)
// override the four operations, e.g. to change the key, and call the base.
//
// Limits: an answer larger than 5 % of a part's capacity is not kept in that
// part; when a part is over capacity the least recently used answers leave it.
class NSURLCache : public NSObject {
public:
    // diskPath: a folder; a relative path is taken inside the Caches folder,
    // none means "<Caches>/<bundle identifier>/URLCache". A disk capacity of 0
    // keeps nothing on disk (and touches no folder).
    NSURLCache(std::uint64_t memoryCapacity, std::uint64_t diskCapacity,
               std::optional<std::string> diskPath = std::nullopt);
    ~NSURLCache() override;

    // The process's cache, made on first use with 512000 bytes of memory and
    // 10000000 bytes of disk at the default path.
    static std::shared_ptr<NSURLCache> sharedURLCache();
    static void setSharedURLCache(std::shared_ptr<NSURLCache> cache);

    virtual std::shared_ptr<NSCachedURLResponse> cachedResponseForRequest(const NSURLRequest& request);
    // Keeps the answer as its storage policy allows (NotAllowed: nothing, and
    // any earlier answer for the request is removed).
    virtual void storeCachedResponse(const std::shared_ptr<NSCachedURLResponse>& cachedResponse,
                                     const NSURLRequest& request);
    virtual void removeCachedResponseForRequest(const NSURLRequest& request);
    virtual void removeAllCachedResponses();

    std::uint64_t memoryCapacity() const;
    void setMemoryCapacity(std::uint64_t bytes);
    std::uint64_t diskCapacity() const;
    void setDiskCapacity(std::uint64_t bytes);
    std::uint64_t currentMemoryUsage() const;
    std::uint64_t currentDiskUsage() const;
    // The folder of the disk part.
    const std::string& diskPath() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};
