/*
 * Builds the requests and cached answers the cache tests feed in, and turns a cached answer back
 * into text, so that a test can check a hit or a miss by comparing one string.
 */
#pragma once
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Platform/CFNetwork/NSURLCache.h"
#include "Platform/Foundation/NSURLRequest.h"
#include "Platform/Foundation/NSURLResponse.h"

// Requests and answers for the URL cache tests.
inline NSURLRequest requestFor(const std::string& url, const std::string& method = "GET") {
    // The dereference needs a URL that parses; tests that want a request without a URL use
    // NSURLRequest() directly.
    NSURLRequest request(*NSURL::URLWithString(url));
    request.setHTTPMethod(method);
    return request;
}

inline std::shared_ptr<NSCachedURLResponse> answerFor(const std::string& url, int status, const std::string& body,
                                                      const Json& userInfo = nullptr) {
    NSHTTPHeaderFields headers;
    headers.set("Content-Type", "application/json");
    headers.set("X-Answer", body);
    auto response = std::make_shared<NSHTTPURLResponse>(NSURL::URLWithString(url), status, "HTTP/1.1", headers);
    return std::make_shared<NSCachedURLResponse>(response, NSData(body.begin(), body.end()), userInfo,
                                                 NSURLCacheStorageAllowed);
}

inline std::string bodyOf(const std::shared_ptr<NSCachedURLResponse>& cached) {
    return cached ? std::string(cached->data().begin(), cached->data().end()) : std::string("<none>");
}
