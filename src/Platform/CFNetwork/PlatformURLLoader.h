#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "Platform/Foundation/NSData.h"
#include "Platform/Foundation/NSError.h"
#include "Platform/Foundation/NSURLRequest.h"
#include "Platform/Foundation/NSURLResponse.h"

// Internal to the URL loading system (sessions and connections use it
// through PlatformURLLoad).
//
// What a network transfer reports, in order, on the network thread.
class PlatformURLTransferOwner {
public:
    virtual ~PlatformURLTransferOwner() = default;
    virtual void transferDidReceiveResponse(const std::shared_ptr<NSHTTPURLResponse>& response) = 0;
    // False stops the transfer with NSURLErrorCannotWriteToFile.
    virtual bool transferDidReceiveData(const std::uint8_t* bytes, std::size_t length) = 0;
    virtual void transferDidSendBodyData(std::int64_t bytesSent, std::int64_t totalBytesSent,
                                         std::int64_t totalBytesExpectedToSend) = 0;
    // Null on success. The last call, unless the answer is a redirect.
    virtual void transferDidFinish(const NSErrorPtr& error) = 0;
    // Instead of transferDidFinish when the answer is a redirect, which the
    // loader never follows itself (PlatformURLRedirect::isFollowedStatus with
    // a Location field): its response (nothing else was reported for it) and
    // its body, whole unless bodyComplete is false (a body above
    // kRedirectBodyLimit is not read to its end).
    virtual void transferDidRedirect(const std::shared_ptr<NSHTTPURLResponse>& response, NSData body,
                                     bool bodyComplete) = 0;
};

// The most of a redirect's own body a transfer keeps (a load that does not
// follow the redirect answers with it).
inline constexpr std::size_t kRedirectBodyLimit = 1024 * 1024;

struct PlatformURLTransferSpec {
    // The request as it goes on the wire (its Content-Length field is not
    // sent: the body's length is).
    NSURLRequest request;
    // Opened, positioned at the start; none for a request without a body.
    std::shared_ptr<NSInputStream> body;
    // Bytes of body to send; none: unknown (sent chunked).
    std::optional<std::int64_t> bodyLength;
    // Seconds without any byte moving after which the transfer fails with
    // NSURLErrorTimedOut (on PlatformClock).
    double idleTimeout = 60;
    // Transfers of one group to one scheme/host/port run at most
    // maxPerHost at a time (0: no limit); the others wait in order.
    const void* group = nullptr;
    int maxPerHost = 0;
};

// The one network thread: a libcurl multi handle driving every HTTP(S)
// transfer of the process. Thread-safe; commands are carried out on the
// network thread, which wakes at once for them.
class PlatformURLLoader {
public:
    using TransferID = std::uint64_t;

    static PlatformURLLoader& shared();

    // The loader holds the owner until its transferDidFinish or until cancel().
    TransferID add(PlatformURLTransferSpec spec, std::shared_ptr<PlatformURLTransferOwner> owner);
    // Stops the transfer; its owner hears nothing more once the network
    // thread has taken the command (a call running at that moment ends first).
    void cancel(TransferID transfer);
    // A paused transfer moves no data and cannot time out.
    void setPaused(TransferID transfer, bool paused);

    // Transfers added and not yet finished or cancelled (waiting ones included).
    std::size_t transferCount() const;
    // The shared loader's transferCount, 0 when it was never made (asking does
    // not start the network thread).
    static std::size_t sharedTransferCount();

private:
    PlatformURLLoader();
    struct Impl;
    Impl* impl_;  // never destroyed: the network thread lives as long as the process
};
