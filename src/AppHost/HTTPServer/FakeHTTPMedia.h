#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "AppHost/HTTPServer/FakeHTTPServer.h"
#include "Platform/Foundation/NSData.h"

// The loopback server's media mode: one media file served the way a media
// server does (GET and HEAD, "Accept-Ranges: bytes", single byte ranges
// answered 206 with Content-Range), with the pace of its bytes under the
// test's control.
//
// - Byte budget: the body bytes all answers together may send. At the budget
//   every answer stalls (the connection stays open, nothing moves) until the
//   test allows more; none means no limit (the default).
// - Pieces of pieceSize bytes, with a real-time pause between them.
// - Error answers: failWith(404 / 500 / …) answers every later request so.
// - Strict about ranges: what the client may ask is one range "bytes=a-b",
//   "bytes=a-" or "bytes=-n" inside the file. Anything else (several ranges,
//   malformed, past the end) is answered 416 and recorded as a violation.
//
// Thread-safe; the server's threads call it.
class FakeHTTPMedia : public std::enable_shared_from_this<FakeHTTPMedia> {
public:
    static std::shared_ptr<FakeHTTPMedia> make(NSData body, std::string contentType = "video/mp4");

    // Routes GET and HEAD of path on the server to this file.
    void serveOn(FakeHTTPServer& server, const std::string& path);

    void setByteBudget(std::optional<std::uint64_t> totalBytes);
    void allowMore(std::uint64_t bytes);
    std::uint64_t bytesSent() const;
    // Waits (real time) until the answers have sent `bytes` body bytes.
    bool waitForBytesSent(std::uint64_t bytes, double timeoutSeconds = 5) const;
    void setPieceSize(std::size_t bytes);
    void setPieceDelay(double realSeconds);
    void setAcceptsRanges(bool accepts);
    // 0 serves the file again.
    void failWith(int status);

    std::size_t size() const { return body_.size(); }
    // The Range fields asked, in order ("" for a request without one).
    std::vector<std::string> rangesAsked() const;
    std::vector<std::string> rangeViolations() const;

    FakeHTTPAnswer answer(const FakeHTTPRequest& request);
    FakeHTTPMedia(NSData body, std::string contentType);

private:
    std::size_t take(std::size_t wanted);

    const NSData body_;
    const std::string contentType_;
    mutable std::mutex mutex_;
    std::optional<std::uint64_t> budget_;
    std::uint64_t sent_ = 0;
    std::size_t pieceSize_ = 16 * 1024;
    double pieceDelay_ = 0;
    bool acceptsRanges_ = true;
    int failStatus_ = 0;
    std::vector<std::string> asked_;
    std::vector<std::string> violations_;
};
