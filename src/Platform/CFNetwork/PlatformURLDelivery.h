#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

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

    // For a thread that waits for what these calls lead to and may itself be
    // the target (a serial queue's block waiting for a load delivered to that
    // queue): the calling thread runs the waiting blocks itself, in order and
    // never beside another turn, until done() answers true (asked with no
    // lock held, at the start, after each block and whenever something was
    // posted) or until the delivery has finished and delivered everything.
    // What is left then goes to the target as usual.
    void deliverHereUntil(const std::function<bool()>& done);

    // While one lives on a thread, deliveries that this thread's posts would
    // hand to their targets are handed over when it ends, each once: the
    // network thread gathers what one turn of its loop reported, so that a
    // small answer's head, body and end reach their target in one hand-off.
    // Nested ones add to the outermost.
    class Gathering {
    public:
        Gathering();
        ~Gathering();
        Gathering(const Gathering&) = delete;
        Gathering& operator=(const Gathering&) = delete;

    private:
        bool outermost_;
        std::vector<std::shared_ptr<PlatformURLDelivery>> gathered_;
    };

private:
    explicit PlatformURLDelivery(std::function<void(std::function<void()>)> schedule);
    // Hands a turn to the target unless one is queued or a thread is running
    // blocks (which then runs these too).
    void kickLocked();
    void handOver();
    // The target's turn.
    void drain();

    std::function<void(std::function<void()>)> schedule_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;  // for deliverHereUntil
    std::deque<std::function<void()>> pending_;
    std::uint64_t posts_ = 0;
    std::uint64_t holdToken_ = 0;
    bool held_ = false;
    bool scheduled_ = false;  // a turn is queued on the target and has not started
    bool running_ = false;    // a thread runs blocks
    bool finished_ = false;
    int waiters_ = 0;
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
