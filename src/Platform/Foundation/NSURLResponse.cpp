#include "Platform/Foundation/NSURLResponse.h"

#include <algorithm>
#include <cctype>

#include "Platform/Foundation/PlatformNumberText.h"

namespace {
std::string responseTrim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return std::string(text);
}
std::string responseLower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}
}  // namespace

NSURLResponse::NSURLResponse(std::optional<NSURL> url, std::string mimeType, std::int64_t expectedContentLength,
                             std::optional<std::string> textEncodingName)
    : url_(std::move(url)),
      mimeType_(std::move(mimeType)),
      expectedContentLength_(expectedContentLength),
      textEncodingName_(std::move(textEncodingName)) {}

namespace {
struct ContentFacts {
    std::string mimeType;
    std::optional<std::string> charset;
    std::int64_t length = -1;
};

ContentFacts contentFacts(const NSHTTPHeaderFields& headers) {
    ContentFacts facts;
    if (auto type = headers.value("Content-Type")) {
        std::string_view rest = *type;
        bool first = true;
        while (true) {
            const auto semicolon = rest.find(';');
            const std::string part = responseTrim(rest.substr(0, semicolon));
            if (first) {
                facts.mimeType = responseLower(part);
                first = false;
            } else if (const auto equals = part.find('=');
                       equals != std::string::npos &&
                       responseLower(responseTrim(std::string_view(part).substr(0, equals))) == "charset") {
                std::string value = responseTrim(std::string_view(part).substr(equals + 1));
                if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                    value = value.substr(1, value.size() - 2);
                facts.charset = responseLower(value);
            }
            if (semicolon == std::string_view::npos) break;
            rest.remove_prefix(semicolon + 1);
        }
    }
    if (auto length = headers.value("Content-Length")) {
        if (auto value = PlatformNumberText::integerFromText(responseTrim(*length), false)) facts.length = *value;
    }
    return facts;
}
}  // namespace

NSHTTPURLResponse::NSHTTPURLResponse(std::optional<NSURL> url, int statusCode, std::string httpVersion,
                                     NSHTTPHeaderFields headers)
    : statusCode_(statusCode), httpVersion_(std::move(httpVersion)), headers_(std::move(headers)) {
    ContentFacts facts = contentFacts(headers_);
    static_cast<NSURLResponse&>(*this) =
        NSURLResponse(std::move(url), std::move(facts.mimeType), facts.length, std::move(facts.charset));
}

std::string NSHTTPURLResponse::localizedStringForStatusCode(int statusCode) {
    switch (statusCode) {
        case 100:
            return "continue";
        case 101:
            return "switching protocols";
        case 200:
            return "no error";
        case 201:
            return "created";
        case 202:
            return "accepted";
        case 203:
            return "non-authoritative information";
        case 204:
            return "no content";
        case 205:
            return "reset content";
        case 206:
            return "partial content";
        case 300:
            return "multiple choices";
        case 301:
            return "moved permanently";
        case 302:
            return "found";
        case 303:
            return "see other";
        case 304:
            return "not modified";
        case 305:
            return "needs proxy";
        case 307:
            return "temporarily redirected";
        case 400:
            return "bad request";
        case 401:
            return "unauthorized";
        case 402:
            return "payment required";
        case 403:
            return "forbidden";
        case 404:
            return "not found";
        case 405:
            return "method not allowed";
        case 406:
            return "unacceptable";
        case 407:
            return "proxy authentication required";
        case 408:
            return "request timed out";
        case 409:
            return "conflict";
        case 410:
            return "no longer exists";
        case 411:
            return "length required";
        case 412:
            return "precondition failed";
        case 413:
            return "request too large";
        case 414:
            return "requested URL too long";
        case 415:
            return "unsupported media type";
        case 416:
            return "requested range not satisfiable";
        case 417:
            return "expectation failed";
        case 500:
            return "internal server error";
        case 501:
            return "unimplemented";
        case 502:
            return "bad gateway";
        case 503:
            return "service unavailable";
        case 504:
            return "gateway timed out";
        case 505:
            return "unsupported version";
        default:
            break;
    }
    if (statusCode >= 100 && statusCode < 200) return "informational";
    if (statusCode >= 200 && statusCode < 300) return "success";
    if (statusCode >= 300 && statusCode < 400) return "redirected";
    if (statusCode >= 400 && statusCode < 500) return "client error";
    if (statusCode >= 500 && statusCode < 600) return "server error";
    return "server error";
}
