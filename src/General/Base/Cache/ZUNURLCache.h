#pragma once
#include <memory>

#include "Platform/CFNetwork/NSURLCache.h"

// The process's shared URL cache (installed at launch). It keeps answers
// like the platform's cache but under a key URL of its own: the request URL's
// absolute text in URL-safe Base64 ("+" → "-", "/" → "_", padding kept) as
// the path of "http://zun-url-cache.invalid/". Only the URL changes; method,
// headers and body of the request stay as they were.
//
// An answer to a request whose URL carries a credential
// (carriesCredentialInURL) is never kept, in memory or on disk: the cache's
// files would hold the URL.
class ZUNURLCache : public NSURLCache {
public:
    static constexpr std::uint64_t kMemoryCapacity = 16777216;  // 16 MiB
    static constexpr std::uint64_t kDiskCapacity = 134217728;   // 128 MiB
    // The placeholder host of key URLs: under ".invalid", it never resolves.
    static constexpr const char* kKeyHost = "zun-url-cache.invalid";

    using NSURLCache::NSURLCache;
    ~ZUNURLCache() override;

    // The one instance, with the capacities above at the platform's default place.
    static std::shared_ptr<ZUNURLCache> defaultCache();

    // A copy of the request under its key URL (a request without a URL is
    // copied unchanged).
    NSURLRequest cacheableRequestFromRequest(const NSURLRequest& request) const;

    // Whether the request's URL carries a credential in its query: an item
    // (name percent-decoded, compared exactly) named "coinrail_ticket" (the
    // login ticket added to white-listed web pages), "ticket" (the login
    // SDK's one-time ticket of its security pages' ticket login) or "token"
    // (the login token of the login SDK's outgoing-entry requests).
    static bool carriesCredentialInURL(const NSURLRequest& request);

    std::shared_ptr<NSCachedURLResponse> cachedResponseForRequest(const NSURLRequest& request) override;
    void storeCachedResponse(const std::shared_ptr<NSCachedURLResponse>& cachedResponse,
                             const NSURLRequest& request) override;
    void removeCachedResponseForRequest(const NSURLRequest& request) override;
};
