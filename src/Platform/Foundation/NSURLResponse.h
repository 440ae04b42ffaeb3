#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/NSURLRequest.h"

// The metadata of a URL load's answer. HTTP answers are NSHTTPURLResponse.
class NSURLResponse {
public:
    NSURLResponse() = default;
    NSURLResponse(std::optional<NSURL> url, std::string mimeType, std::int64_t expectedContentLength,
                  std::optional<std::string> textEncodingName);
    virtual ~NSURLResponse() = default;

    const std::optional<NSURL>& URL() const { return url_; }
    // Lower-case type/subtype without parameters, e.g. "application/json"; "" when unknown.
    const std::string& MIMEType() const { return mimeType_; }
    // -1 when unknown.
    std::int64_t expectedContentLength() const { return expectedContentLength_; }
    // The charset parameter, e.g. "utf-8".
    const std::optional<std::string>& textEncodingName() const { return textEncodingName_; }

private:
    std::optional<NSURL> url_;
    std::string mimeType_;
    std::int64_t expectedContentLength_ = -1;
    std::optional<std::string> textEncodingName_;
};

class NSHTTPURLResponse : public NSURLResponse {
public:
    NSHTTPURLResponse() = default;
    // MIME type, encoding and expected length are read from the headers.
    NSHTTPURLResponse(std::optional<NSURL> url, int statusCode, std::string httpVersion, NSHTTPHeaderFields headers);

    int statusCode() const { return statusCode_; }
    const std::string& HTTPVersion() const { return httpVersion_; }
    const NSHTTPHeaderFields& allHeaderFields() const { return headers_; }
    std::optional<std::string> valueForHTTPHeaderField(std::string_view name) const { return headers_.value(name); }

    // The platform's reason phrase for a status code, lower case ("not found").
    static std::string localizedStringForStatusCode(int statusCode);

private:
    int statusCode_ = 0;
    std::string httpVersion_ = "HTTP/1.1";
    NSHTTPHeaderFields headers_;
};
