#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Platform/Foundation/NSObject.h"

// Dispatch queues, delayed blocks, once-guards, groups and semaphores.
//
// - The main queue is serial and runs on the main thread through the main run
//   loop (in every mode), in FIFO order.
// - Global queues and queues made with DISPATCH_QUEUE_CONCURRENT run their
//   blocks on a shared pool of real worker threads; the pool grows while
//   blocks wait (up to 64 threads) so blocked blocks never starve the others.
//   Priorities are accepted and not distinguished.
// - A serial queue (DISPATCH_QUEUE_SERIAL, the default) runs one block at a
//   time in FIFO order on a pool thread.
// - Times (dispatch_time_t) are nanoseconds on PlatformClock::now(). Delayed
//   blocks follow that clock: under the manual clock they are queued only
//   when PlatformClock::advance reaches them, for every target queue.
// - Waits with a time-out (dispatch_group_wait, dispatch_semaphore_wait,
//   dispatch_sync_with_timeout) always wait real time: a deadline is turned
//   into "this many seconds from now" when the wait starts. A wait can thus
//   never hang on a manual clock that nobody advances.
// - Misuse that deadlocks the device (dispatch_sync onto the queue the caller
//   is running on, including the main queue from the main thread; dispatch_once
//   re-entered from its own block; more group leaves than enters) aborts with a
//   message naming the fault instead.

class DispatchQueue;
class DispatchGroup;
class DispatchSemaphore;

using dispatch_block_t = std::function<void()>;
using dispatch_queue_t = std::shared_ptr<DispatchQueue>;
using dispatch_group_t = std::shared_ptr<DispatchGroup>;
using dispatch_semaphore_t = std::shared_ptr<DispatchSemaphore>;

using dispatch_time_t = uint64_t;
inline constexpr dispatch_time_t DISPATCH_TIME_NOW = 0;
inline constexpr dispatch_time_t DISPATCH_TIME_FOREVER = ~0ull;
inline constexpr uint64_t NSEC_PER_SEC = 1000000000ull;
inline constexpr uint64_t NSEC_PER_MSEC = 1000000ull;
inline constexpr uint64_t USEC_PER_SEC = 1000000ull;
inline constexpr uint64_t NSEC_PER_USEC = 1000ull;

inline constexpr long DISPATCH_QUEUE_PRIORITY_HIGH = 2;
inline constexpr long DISPATCH_QUEUE_PRIORITY_DEFAULT = 0;
inline constexpr long DISPATCH_QUEUE_PRIORITY_LOW = -2;
inline constexpr long DISPATCH_QUEUE_PRIORITY_BACKGROUND = -32768;

struct dispatch_queue_attr_s;
using dispatch_queue_attr_t = const dispatch_queue_attr_s*;
inline constexpr dispatch_queue_attr_t DISPATCH_QUEUE_SERIAL = nullptr;
extern const dispatch_queue_attr_t DISPATCH_QUEUE_CONCURRENT;
// dispatch_queue_get_label(DISPATCH_CURRENT_QUEUE_LABEL): the calling block's queue.
inline constexpr std::nullptr_t DISPATCH_CURRENT_QUEUE_LABEL = nullptr;

// A queue. Use the dispatch_… functions below.
class DispatchQueue : public NSObject {
public:
    ~DispatchQueue() override;
    const std::string& label() const { return label_; }
    bool isSerial() const { return serial_; }

    virtual void async(dispatch_block_t block) = 0;
    // Runs block before returning; false (block not run, nor later) when it
    // could not start within timeoutSeconds of real time (negative: no limit).
    virtual bool sync(const dispatch_block_t& block, double timeoutSeconds) = 0;

protected:
    DispatchQueue(std::string label, bool serial) : label_(std::move(label)), serial_(serial) {}

private:
    const std::string label_;
    const bool serial_;
};

dispatch_queue_t dispatch_get_main_queue();
// priority: one of DISPATCH_QUEUE_PRIORITY_…; flags: 0.
dispatch_queue_t dispatch_get_global_queue(long priority, unsigned long flags);
dispatch_queue_t dispatch_queue_create(const std::string& label, dispatch_queue_attr_t attr);
// The queue's label; with DISPATCH_CURRENT_QUEUE_LABEL (or a null queue) the
// label of the queue whose block is running, "" outside any queue.
std::string dispatch_queue_get_label(const dispatch_queue_t& queue);

// Whether the calling thread is the one that runs the queue's blocks now: it
// runs a block of the queue (innermost or further out), or it is the main
// thread and the queue is the main queue. Work only such a thread may do for
// the queue (a block of it waiting for its own queue's work) asks this.
bool PlatformDispatchCallerRunsQueue(const dispatch_queue_t& queue);

void dispatch_async(const dispatch_queue_t& queue, dispatch_block_t block);
// Runs block on the queue and returns when it has run (a serial queue's turn
// comes after the blocks queued before it; the main queue runs it on the main
// thread when the main loop next runs). Onto the queue the caller runs on:
// aborts (the device deadlocks).
void dispatch_sync(const dispatch_queue_t& queue, const dispatch_block_t& block);
// dispatch_sync that gives up after timeoutSeconds of real time when the
// block has not started: answers false and the block never runs. Answers true
// once the block has run.
bool dispatch_sync_with_timeout(const dispatch_queue_t& queue, double timeoutSeconds, const dispatch_block_t& block);

// `when` plus delta nanoseconds (DISPATCH_TIME_NOW: now on the platform clock).
dispatch_time_t dispatch_time(dispatch_time_t when, int64_t delta);
// Queues block on the queue at `when` (DISPATCH_TIME_NOW or a past time: at
// once; DISPATCH_TIME_FOREVER: never).
void dispatch_after(dispatch_time_t when, const dispatch_queue_t& queue, dispatch_block_t block);

// Once-guard; zero-initialised (static storage) or default-constructed.
struct dispatch_once_t {
    std::atomic<int> state{0};
    const void* owner = nullptr;  // the thread running the block
};
// Runs block exactly once per predicate; concurrent callers wait until it has run.
void dispatch_once(dispatch_once_t* predicate, const dispatch_block_t& block);

dispatch_group_t dispatch_group_create();
void dispatch_group_enter(const dispatch_group_t& group);
void dispatch_group_leave(const dispatch_group_t& group);
void dispatch_group_async(const dispatch_group_t& group, const dispatch_queue_t& queue, dispatch_block_t block);
// Queues block on the queue once the group is empty (at once when it is).
void dispatch_group_notify(const dispatch_group_t& group, const dispatch_queue_t& queue, dispatch_block_t block);
// 0 once the group is empty; non-zero when the time-out passed first.
long dispatch_group_wait(const dispatch_group_t& group, dispatch_time_t timeout);

// nullptr for a negative value.
dispatch_semaphore_t dispatch_semaphore_create(long value);
// Non-zero when it woke a waiting thread.
long dispatch_semaphore_signal(const dispatch_semaphore_t& semaphore);
// 0 once it took a unit; non-zero when the time-out passed first.
long dispatch_semaphore_wait(const dispatch_semaphore_t& semaphore, dispatch_time_t timeout);

// Blocks of global, concurrent and serial queues waiting for or running on a
// worker thread (a serial queue with work counts once while it drains);
// delayed blocks count only once queued. For tools that wait until the app
// has nothing left to do.
std::size_t PlatformDispatchBusyCount();
