#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Platform/Foundation/NSData.h"
#include "Platform/Foundation/NSURL.h"

class NSInputStream;

enum class NSURLRequestCachePolicy {
    NSURLRequestUseProtocolCachePolicy = 0,
    NSURLRequestReloadIgnoringLocalCacheData = 1,
    NSURLRequestReturnCacheDataElseLoad = 2,
    NSURLRequestReturnCacheDataDontLoad = 3,
};
using enum NSURLRequestCachePolicy;

// HTTP header fields: names compare without regard to case, the first
// spelling and the order of first setting are kept (so what goes on the wire
// is predictable).
class NSHTTPHeaderFields {
public:
    std::optional<std::string> value(std::string_view name) const;
    // Replaces the value of a field of the same name (any case), else appends.
    void set(std::string_view name, std::string_view value);
    // Appends ", value" to an existing field, else sets it.
    void add(std::string_view name, std::string_view value);
    void remove(std::string_view name);
    bool empty() const { return fields_.empty(); }
    const std::vector<std::pair<std::string, std::string>>& fields() const { return fields_; }

    friend bool operator==(const NSHTTPHeaderFields&, const NSHTTPHeaderFields&) = default;

private:
    std::vector<std::pair<std::string, std::string>> fields_;
};

// A URL load request, kept as a value (the mutable and immutable kinds of the
// platform are one class here). The body is either bytes or a stream with an
// optional known length; setting one clears the other.
class NSURLRequest {
public:
    NSURLRequest() = default;
    explicit NSURLRequest(NSURL url, NSURLRequestCachePolicy cachePolicy = NSURLRequestUseProtocolCachePolicy,
                          double timeoutInterval = 60);
    static NSURLRequest requestWithURL(NSURL url) { return NSURLRequest(std::move(url)); }

    const std::optional<NSURL>& URL() const { return url_; }
    void setURL(std::optional<NSURL> url) { url_ = std::move(url); }

    // "GET" unless set.
    const std::string& HTTPMethod() const { return method_; }
    void setHTTPMethod(std::string method) { method_ = std::move(method); }

    const NSHTTPHeaderFields& allHTTPHeaderFields() const { return headers_; }
    void setAllHTTPHeaderFields(NSHTTPHeaderFields headers) { headers_ = std::move(headers); }
    std::optional<std::string> valueForHTTPHeaderField(std::string_view name) const { return headers_.value(name); }
    // An empty optional removes the field.
    void setValue(const std::optional<std::string>& value, std::string_view field);
    void addValue(std::string_view value, std::string_view field) { headers_.add(field, value); }

    const std::optional<NSData>& HTTPBody() const { return body_; }
    void setHTTPBody(std::optional<NSData> body);
    const std::shared_ptr<NSInputStream>& HTTPBodyStream() const { return bodyStream_; }
    void setHTTPBodyStream(std::shared_ptr<NSInputStream> stream);

    NSURLRequestCachePolicy cachePolicy() const { return cachePolicy_; }
    void setCachePolicy(NSURLRequestCachePolicy policy) { cachePolicy_ = policy; }
    double timeoutInterval() const { return timeoutInterval_; }
    void setTimeoutInterval(double seconds) { timeoutInterval_ = seconds; }
    bool HTTPShouldHandleCookies() const { return handleCookies_; }
    void setHTTPShouldHandleCookies(bool handle) { handleCookies_ = handle; }
    // The URL of the top-level document the request belongs to: a web view
    // sets it to the request's own URL for main-frame navigations and to the
    // current page's URL for sub-frames. None for requests made elsewhere.
    const std::optional<NSURL>& mainDocumentURL() const { return mainDocumentURL_; }
    void setMainDocumentURL(std::optional<NSURL> url) { mainDocumentURL_ = std::move(url); }

private:
    std::optional<NSURL> url_;
    std::string method_ = "GET";
    NSHTTPHeaderFields headers_;
    std::optional<NSData> body_;
    std::shared_ptr<NSInputStream> bodyStream_;
    NSURLRequestCachePolicy cachePolicy_ = NSURLRequestUseProtocolCachePolicy;
    double timeoutInterval_ = 60;
    bool handleCookies_ = true;
    std::optional<NSURL> mainDocumentURL_;
};
using NSMutableURLRequest = NSURLRequest;

// A readable byte stream: request bodies streamed from memory or a file.
class NSInputStream {
public:
    virtual ~NSInputStream() = default;
    static std::shared_ptr<NSInputStream> inputStreamWithData(NSData data);
    // open() fails when the file cannot be opened.
    static std::shared_ptr<NSInputStream> inputStreamWithFileAtPath(std::string path);

    // Opens (or reopens from the start, so a request can be sent again).
    virtual bool open() = 0;
    virtual void close() = 0;
    // Bytes read into buffer (0 at the end, -1 on an error).
    virtual long read(std::uint8_t* buffer, std::size_t maxLength) = 0;
    // The total length when known in advance.
    virtual std::optional<std::uint64_t> length() const = 0;
};
