#pragma once
#include <optional>
#include <string>

#include "Platform/Foundation/NSURLRequest.h"
#include "Platform/Foundation/NSURLResponse.h"

class NSCachedURLResponse;

// The loader's rule for storing answers in the URL cache and serving them
// without the network (docs/platform-url-loading.md, "Cache").
class PlatformURLCachePolicy {
public:
    PlatformURLCachePolicy() = delete;

    // A GET answered with status 200 whose request and response carry no
    // "Cache-Control: no-store".
    static bool isStorable(const NSURLRequest& request, const NSURLResponse& response);

    // Whether the stored answer may be served without the network at
    // nowWallTime (seconds since 1970) under NSURLRequestUseProtocolCachePolicy:
    // its freshness lifetime (Cache-Control max-age, else Expires minus Date)
    // exceeds its current age (age when received, from Date and Age, plus
    // the time since). "no-cache" and answers without max-age or Expires are
    // never fresh.
    static bool isFresh(const NSCachedURLResponse& cached, double nowWallTime);

    // An HTTP date (IMF-fixdate, RFC 850 or asctime form) in seconds since
    // 1970; none when the text is not a date.
    static std::optional<double> parseHTTPDate(const std::string& text);
};
