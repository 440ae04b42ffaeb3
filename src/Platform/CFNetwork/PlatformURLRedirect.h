#pragma once
#include <string>

#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/NSURLRequest.h"

// Internal to the URL loading system: how one redirect is judged and what
// the next hop sends. Loads follow redirects themselves, one hop at a time,
// so that every hop is judged (see docs/platform-url-loading.md, "Redirects").
class PlatformURLRedirect {
public:
    PlatformURLRedirect() = delete;

    // Hops a load makes at most; the next redirect fails it with
    // NSURLErrorHTTPTooManyRedirects.
    static constexpr int kMaxHops = 16;

    // 301, 302, 303, 307 and 308 (with a Location) are followed; other 3xx
    // answers are answers.
    static bool isFollowedStatus(int status);

    // Same scheme, host and port (scheme and host without regard to case,
    // the scheme's default port when none is written).
    static bool sameOrigin(const NSURL& a, const NSURL& b);

    // 0 when a load at `from` may go on to `to`; else the error code:
    // NSURLErrorUnsupportedURL for a scheme other than http and https,
    // NSURLErrorAppTransportSecurityRequiresSecureConnection from https to
    // plain http.
    static long refusal(const NSURL& from, const NSURL& to);

    // The request of the next hop after `sent` was answered with `status`
    // naming `target`. 303 turns any method but HEAD into GET, 301 and 302
    // turn POST into GET; a GET made so carries no body and none of the
    // fields that describe one. To another origin the request carries none
    // of the fields of `sent` except those that describe a body it keeps:
    // the caller's fields (identity, signature, credentials, its own
    // User-Agent) stay with the origin they were meant for; the platform adds
    // its own again (`platformFields`, then the default User-Agent and the
    // transport's fields when the request goes out).
    static NSURLRequest nextRequest(const NSURLRequest& sent, int status, const NSURL& target,
                                    const NSHTTPHeaderFields& platformFields);
};
