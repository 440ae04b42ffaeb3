#include "Platform/CFNetwork/PlatformURLRedirect.h"

#include <algorithm>
#include <cctype>

#include "Platform/CFNetwork/NSURLError.h"
#include "Platform/Foundation/PlatformHTTPFieldName.h"

namespace {
std::string redirectLower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string schemeOf(const NSURL& url) {
    return redirectLower(url.scheme().value_or(""));
}

int portOf(const NSURL& url) {
    return url.port().value_or(schemeOf(url) == "https" ? 443 : 80);
}

// Fields that describe a body: they go with it, and go when it goes.
bool describesBody(std::string_view name) {
    return PlatformHTTPSameFieldName(name, "Content-Type") || PlatformHTTPSameFieldName(name, "Content-Length") ||
           PlatformHTTPSameFieldName(name, "Content-Encoding") || PlatformHTTPSameFieldName(name, "Content-Language") ||
           PlatformHTTPSameFieldName(name, "Content-Location") || PlatformHTTPSameFieldName(name, "Transfer-Encoding");
}
}  // namespace

bool PlatformURLRedirect::isFollowedStatus(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool PlatformURLRedirect::sameOrigin(const NSURL& a, const NSURL& b) {
    return schemeOf(a) == schemeOf(b) && redirectLower(a.host().value_or("")) == redirectLower(b.host().value_or("")) &&
           portOf(a) == portOf(b);
}

long PlatformURLRedirect::refusal(const NSURL& from, const NSURL& to) {
    const std::string scheme = schemeOf(to);
    if (scheme != "http" && scheme != "https") return NSURLErrorUnsupportedURL;
    if (schemeOf(from) == "https" && scheme == "http") return NSURLErrorAppTransportSecurityRequiresSecureConnection;
    return 0;
}

NSURLRequest PlatformURLRedirect::nextRequest(const NSURLRequest& sent, int status, const NSURL& target,
                                              const NSHTTPHeaderFields& platformFields) {
    NSURLRequest next = sent;
    next.setURL(target);
    std::string method = sent.HTTPMethod();
    std::transform(method.begin(), method.end(), method.begin(), [](unsigned char c) { return std::toupper(c); });
    const bool toGET = (status == 303 && method != "HEAD" && method != "GET") ||
                       ((status == 301 || status == 302) && method == "POST");
    if (toGET) {
        next.setHTTPMethod("GET");
        next.setHTTPBody(std::nullopt);
        next.setHTTPBodyStream(nullptr);
    }
    const bool keepsBody = !toGET && (sent.HTTPBody() || sent.HTTPBodyStream());
    const bool sameOriginHop = sent.URL() && sameOrigin(*sent.URL(), target);
    NSHTTPHeaderFields fields;
    if (!sameOriginHop) fields = platformFields;
    for (const auto& [name, value] : sent.allHTTPHeaderFields().fields()) {
        if (describesBody(name) ? !keepsBody : !sameOriginHop) continue;
        fields.set(name, value);
    }
    next.setAllHTTPHeaderFields(std::move(fields));
    return next;
}
