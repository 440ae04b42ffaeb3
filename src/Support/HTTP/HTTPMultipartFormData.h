#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Foundation/NSData.h"
#include "Platform/Foundation/NSError.h"
#include "Platform/Foundation/NSURLRequest.h"

// The body of a multipart/form-data request (RFC 7578), built part by part
// and sent as a stream: file parts are read from disk while the body is sent,
// never held whole in memory.
//
// Byte layout, with B the boundary and CRLF line ends:
//   "--B" CRLF, the part's header fields ("Name: value" CRLF each), CRLF, the
//   part's bytes; each later part starts with CRLF "--B" CRLF; after the last
//   part CRLF "--B--" CRLF.
// Field and file names are put in quotes with '"', CR and LF written as
// "%22", "%0D" and "%0A", so a name cannot end its header early.
class HTTPMultipartFormData {
public:
    explicit HTTPMultipartFormData(std::string boundary);
    ~HTTPMultipartFormData();
    HTTPMultipartFormData(const HTTPMultipartFormData&) = delete;
    HTTPMultipartFormData& operator=(const HTTPMultipartFormData&) = delete;

    // "Boundary+" and 16 random upper-case hex digits.
    static std::string makeBoundary();
    const std::string& boundary() const { return boundary_; }

    // A file part read from a file URL when the body is sent. The file must
    // exist, be a regular readable file; its size is taken now, and a file
    // that has changed size by the time the body is sent fails the body
    // stream instead of sending a body that does not match Content-Length.
    bool appendPartWithFileURL(const NSURL& fileURL, std::string_view name, std::string_view fileName,
                               std::string_view mimeType, NSErrorPtr* error = nullptr);
    // A file part read from the stream; the stream must deliver exactly
    // length bytes (fewer fail the body stream; more are not read).
    void appendPartWithInputStream(std::shared_ptr<NSInputStream> stream, std::string_view name,
                                   std::string_view fileName, std::uint64_t length, std::string_view mimeType);
    void appendPartWithFileData(NSData data, std::string_view name, std::string_view fileName,
                                std::string_view mimeType);
    // A text field: Content-Disposition only.
    void appendPartWithFormData(NSData data, std::string_view name);
    // A part with header fields of the caller's own.
    void appendPartWithHeaders(NSHTTPHeaderFields headers, NSData body);

    bool empty() const { return parts_.empty(); }
    // "multipart/form-data; boundary=<boundary>".
    std::string contentType() const;
    std::uint64_t contentLength() const;
    // A new stream over the whole body (reopening it starts over).
    std::shared_ptr<NSInputStream> bodyStream() const;

    // The request with the body stream, Content-Type and Content-Length set.
    // Without parts the request is returned unchanged.
    NSURLRequest requestByFinalizingMultipartFormData(NSURLRequest request) const;

    struct Part;

private:
    void append(std::shared_ptr<Part> part, const NSHTTPHeaderFields& headers);

    std::string boundary_;
    std::vector<std::shared_ptr<const Part>> parts_;
};
