#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSData.h"

class NSOperationQueue;
class NSRunLoop;

// Delivers the calls of one task or connection to where its owner wants
// them (an operation queue, a dispatch queue, or a thread's run loop): in the
// order they were posted and never two at once, whatever the target. Blocks
// posted while one runs are run by the same turn.
//
// hold() stops delivery after the running block until release(token) (a
// delegate that answers through a completion handler later). finish() drops
// what has not run yet, lifts any hold and delivers one last block; nothing
// posted afterwards is delivered.
class PlatformURLDelivery : public std::enable_shared_from_this<PlatformURLDelivery> {
public:
    static std::shared_ptr<PlatformURLDelivery> onOperationQueue(std::shared_ptr<NSOperationQueue> queue);
    static std::shared_ptr<PlatformURLDelivery> onDispatchQueue(dispatch_queue_t queue);
    static std::shared_ptr<PlatformURLDelivery> onRunLoop(std::shared_ptr<NSRunLoop> runLoop);

    // Answers a number that grows by one per post (for coalescing: a caller
    // may add to the block it posted last while postCount() is unchanged and
    // that block has not started).
    std::uint64_t post(std::function<void()> block);
    std::uint64_t postCount() const;
    void finish(std::function<void()> lastBlock);
    bool isFinished() const;

    std::uint64_t hold();
    void release(std::uint64_t token);

private:
    explicit PlatformURLDelivery(std::function<void(std::function<void()>)> schedule);
    void scheduleLocked();
    void drain();

    std::function<void(std::function<void()>)> schedule_;
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> pending_;
    std::uint64_t posts_ = 0;
    std::uint64_t holdToken_ = 0;
    bool held_ = false;
    bool scheduled_ = false;
    bool finished_ = false;
};

// Received bytes on their way to a delegate, merged while they wait: bytes
// that arrive while the block posted for earlier bytes has not started join
// that block instead of posting another, so a slow delegate gets fewer,
// larger pieces and never the bytes out of order. Guarded by its owner's
// mutex (the one passed to receive).
class PlatformReceivedData {
public:
    // Call with mutex held. deliver runs on the delivery's target, without
    // the lock, with every byte merged into its block, unless stillWanted
    // (asked with mutex held as the block starts; none: always) answers
    // false. deliver should hold the owner alive: the block uses this object.
    void receive(NSData data, PlatformURLDelivery& delivery, std::mutex& mutex, std::function<bool()> stillWanted,
                 std::function<void(const NSData& piece)> deliver);
    // Call with mutex held: bytes not yet handed on are dropped.
    void reset() { pending_.reset(); }

private:
    std::shared_ptr<NSData> pending_;
    std::uint64_t pendingPost_ = 0;
};
