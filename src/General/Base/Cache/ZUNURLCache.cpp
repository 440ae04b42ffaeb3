#include "General/Base/Cache/ZUNURLCache.h"

#include <algorithm>

#include "Platform/Foundation/NSData+Base64.h"

ZUNURLCache::~ZUNURLCache() = default;

std::shared_ptr<ZUNURLCache> ZUNURLCache::defaultCache() {
    // Made once and never destroyed, like every object that lives until the process ends.
    static const auto* cache =
        new std::shared_ptr<ZUNURLCache>(std::make_shared<ZUNURLCache>(kMemoryCapacity, kDiskCapacity));
    return *cache;
}

NSURLRequest ZUNURLCache::cacheableRequestFromRequest(const NSURLRequest& request) const {
    NSURLRequest copy = request;
    if (!request.URL()) return copy;
    const std::string& text = request.URL()->absoluteString();
    std::string key = base64EncodedString(NSData(text.begin(), text.end()));
    for (char& c : key) {
        if (c == '+') c = '-';
        if (c == '/') c = '_';
    }
    // Letters, digits, "-", "_" and "=" are all path characters, so the key
    // URL always parses.
    copy.setURL(NSURL::URLWithString(std::string("http://") + kKeyHost + "/" + key));
    return copy;
}

std::shared_ptr<NSCachedURLResponse> ZUNURLCache::cachedResponseForRequest(const NSURLRequest& request) {
    return NSURLCache::cachedResponseForRequest(cacheableRequestFromRequest(request));
}

bool ZUNURLCache::carriesCredentialInURL(const NSURLRequest& request) {
    if (!request.URL()) return false;
    const auto items = request.URL()->queryItems();
    if (!items) return false;
    return std::any_of(items->begin(), items->end(), [](const NSURLQueryItem& item) {
        return item.name == "coinrail_ticket" || item.name == "ticket" || item.name == "token";
    });
}

void ZUNURLCache::storeCachedResponse(const std::shared_ptr<NSCachedURLResponse>& cachedResponse,
                                      const NSURLRequest& request) {
    if (carriesCredentialInURL(request)) {
        // As a refused store does: nothing kept, and nothing an earlier
        // version kept for the request either.
        NSURLCache::removeCachedResponseForRequest(cacheableRequestFromRequest(request));
        return;
    }
    NSURLCache::storeCachedResponse(cachedResponse, cacheableRequestFromRequest(request));
}

void ZUNURLCache::removeCachedResponseForRequest(const NSURLRequest& request) {
    NSURLCache::removeCachedResponseForRequest(cacheableRequestFromRequest(request));
}
