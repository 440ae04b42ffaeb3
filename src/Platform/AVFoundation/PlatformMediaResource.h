#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "Platform/Foundation/NSData.h"
#include "Platform/Foundation/NSError.h"
#include "Platform/Foundation/NSURL.h"

class NSURLSession;
class NSURLSessionDataTask;
class PlatformMediaByteReader;
class PlatformMediaResourceDelegate;

// Internal to AVFoundation: the bytes of a media URL, loaded through the
// platform's URL loading (so URL protocols, the URL cache and loopback
// servers apply) into memory, where the demuxer reads them.
//
// One load runs at a time. It starts at byte 0 (a plain GET). A reader that
// needs bytes far from what the load brings (the index at the end of a file)
// moves the load there with a byte-range request when the server accepts
// ranges ("Accept-Ranges: bytes"); when a load ends and bytes are still
// missing, the next load fetches the first gap. An answer other than 200 or
// 206, a 206 for another range than asked, or a transport failure ends the
// loading with an error; readers waiting for bytes then fail.
//
// Thread-safe. Readers block (on the thread that reads, never the main
// thread) until their bytes arrive, the loading fails, or cancel().
class PlatformMediaResource : public std::enable_shared_from_this<PlatformMediaResource> {
public:
    static std::shared_ptr<PlatformMediaResource> load(const NSURL& url);
    ~PlatformMediaResource();

    const NSURL& URL() const { return url_; }
    // A reader with a position of its own (not thread-safe itself).
    std::shared_ptr<PlatformMediaByteReader> reader();

    // Byte ranges received, merged, as [start, end).
    std::vector<std::pair<std::int64_t, std::int64_t>> receivedRanges() const;
    // Total length once an answer told it; negative before.
    std::int64_t expectedLength() const;
    bool isComplete() const;
    NSErrorPtr error() const;
    // Every received byte, once complete (empty before).
    NSData completeBytes() const;

    // Called on the main queue, coalesced, after bytes arrived or the
    // loading ended. Replaces an earlier handler.
    void setChangeHandler(std::function<void()> handler);
    // Stops loading; waiting readers fail.
    void cancel();

    // Internal (readers and the session's delegate).
    int readAt(std::int64_t offset, std::uint8_t* buffer, int size);
    // Waits for the first answer: the length, or negative when unknown or failed.
    std::int64_t waitForLength();
    void taskReceivedResponse(std::uint64_t task, int status, std::int64_t start, std::int64_t total,
                              bool acceptsRanges);
    void taskReceivedData(std::uint64_t task, const NSData& data);
    void taskCompleted(std::uint64_t task, const NSErrorPtr& error);

    explicit PlatformMediaResource(NSURL url);

private:
    // With mutex_ held.
    void startFetchLocked(std::int64_t offset);
    std::int64_t firstGapLocked() const;
    void addReceivedLocked(std::int64_t start, std::int64_t end);
    void failLocked(NSErrorPtr error);
    void notifyChange();

    const NSURL url_;
    std::shared_ptr<NSURLSession> session_;
    std::shared_ptr<PlatformMediaResourceDelegate> delegate_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    NSData bytes_;                                   // the file's bytes where received
    std::map<std::int64_t, std::int64_t> received_;  // start → end, merged
    std::int64_t total_ = -1;
    bool answered_ = false;  // the first answer came
    bool acceptsRanges_ = false;
    bool cancelled_ = false;
    NSErrorPtr error_;
    std::shared_ptr<NSURLSessionDataTask> task_;
    std::uint64_t taskNumber_ = 0;  // of the running fetch
    std::int64_t fetchStart_ = 0;   // where it began
    std::int64_t fetchAt_ = 0;      // where its next byte goes
    bool fetching_ = false;
    bool changePending_ = false;
    std::function<void()> changeHandler_;
};
