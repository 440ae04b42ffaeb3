#include "Platform/Foundation/PlatformURLPolicy.h"

#include "Platform/Foundation/NSURL.h"

bool PlatformIsLoopbackHost(const std::string& host) {
    return host == "127.0.0.1" || host == "localhost" || host == "::1" || host == "[::1]";
}

bool PlatformIsHTTPSOrLoopbackURL(const std::string& url) {
    const auto parsed = NSURL::URLWithString(url);
    if (!parsed) return false;
    const std::string scheme = parsed->scheme().value_or("");
    const std::string host = parsed->host().value_or("");
    if (host.empty()) return false;
    if (scheme == "https") return true;
    return scheme == "http" && PlatformIsLoopbackHost(host);
}
