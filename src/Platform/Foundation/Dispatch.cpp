#include "Platform/Foundation/Dispatch.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <limits>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "Platform/Foundation/NSRunLoop.h"
#include "Platform/Foundation/NSThread.h"
#include "Platform/Foundation/PlatformActivity.h"
#include "Platform/Foundation/PlatformClock.h"
#include "Platform/Foundation/PlatformScheduling.h"

struct dispatch_queue_attr_s {};
namespace {
const dispatch_queue_attr_s gConcurrentAttribute{};
}
const dispatch_queue_attr_t DISPATCH_QUEUE_CONCURRENT = &gConcurrentAttribute;

namespace {

// Seconds of real time a wait for `timeout` may take (infinite for FOREVER).
double waitSeconds(dispatch_time_t timeout) {
    if (timeout == DISPATCH_TIME_FOREVER) return std::numeric_limits<double>::infinity();
    if (timeout == DISPATCH_TIME_NOW) return 0;
    const double seconds = static_cast<double>(timeout) / 1e9 - PlatformClock::now();
    return seconds > 0 ? seconds : 0;
}

// Waits on cv until pred holds or `seconds` of real time passed (infinite:
// no limit); answers pred().
template <typename Predicate>
bool waitFor(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, double seconds, Predicate pred) {
    if (!(seconds < 1e9)) {
        cv.wait(lock, pred);
        return true;
    }
    return cv.wait_for(lock, std::chrono::duration<double>(seconds), pred);
}

// Worker threads shared by every concurrent and serial queue. A thread is
// added whenever more jobs wait than threads are idle, so blocks that block
// (waiting for an upload, for the main queue) never starve the rest. Idle
// threads leave after a while. Never destroyed: detached workers may outlive
// static destruction.
class WorkerPool {
public:
    static WorkerPool& shared() {
        static auto* pool = new WorkerPool;
        return *pool;
    }

    // Jobs queued or running on the pool's threads.
    std::size_t busyCount() {
        std::lock_guard<std::mutex> lock(mutex_);
        return jobs_.size() + static_cast<std::size_t>(running_);
    }

    void submit(std::function<void()> job) {
        bool wake;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            jobs_.push_back(std::move(job));
            if (static_cast<int>(jobs_.size()) > idle_ && threads_ < kMaxThreads) {
                try {
                    std::thread([this] { work(); }).detach();
                    ++threads_;
                } catch (const std::system_error&) {
                    if (threads_ == 0) throw;  // otherwise the existing threads get to it
                }
            }
            wake = idle_ > 0;
        }
        // Outside the lock, so the woken thread does not at once block on it.
        if (wake) available_.notify_one();
    }

    // A job that blocks elsewhere wait for (a serial queue's drain, which
    // dispatch_sync callers wait on): it runs at once, on an idle thread or
    // on a thread of its own beyond the limit, never behind the queued jobs,
    // which may be those very callers holding every thread.
    void submitOvercommit(std::function<void()> job) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            if (idle_ > static_cast<int>(jobs_.size())) {
                jobs_.push_front(std::move(job));
                // Outside the lock, as in submit().
                lock.unlock();
                available_.notify_one();
                return;
            }
            ++threads_;
            ++running_;
        }
        try {
            std::thread([this, job]() mutable {
                job();
                job = nullptr;  // what the job captured dies before the thread idles
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    --running_;
                }
                PlatformActivity::note();
                work();
            }).detach();
        } catch (const std::system_error&) {
            std::lock_guard<std::mutex> lock(mutex_);
            --threads_;
            --running_;
            jobs_.push_front(std::move(job));  // the next thread free takes it first
        }
    }

private:
    static constexpr int kMaxThreads = 64;

    void work() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            if (jobs_.empty()) {
                ++idle_;
                const bool got = available_.wait_for(lock, std::chrono::seconds(10), [this] { return !jobs_.empty(); });
                --idle_;
                if (!got) {
                    --threads_;
                    return;
                }
            }
            auto job = std::move(jobs_.front());
            jobs_.pop_front();
            ++running_;
            lock.unlock();
            job();
            job = nullptr;  // what the job captured dies outside the lock
            lock.lock();
            --running_;
            // After the count: a waiter that wakes sees the job ended.
            PlatformActivity::note();
        }
    }

    std::mutex mutex_;
    std::condition_variable available_;
    std::deque<std::function<void()>> jobs_;
    int threads_ = 0;
    int idle_ = 0;
    int running_ = 0;
};

// The queues whose blocks this thread is running, innermost last.
thread_local std::vector<const DispatchQueue*> tCurrentQueues;

class QueueScope {
public:
    explicit QueueScope(const DispatchQueue* queue) { tCurrentQueues.push_back(queue); }
    ~QueueScope() { tCurrentQueues.pop_back(); }
    QueueScope(const QueueScope&) = delete;
    QueueScope& operator=(const QueueScope&) = delete;
};

bool runningOn(const DispatchQueue* queue) {
    for (const DispatchQueue* q : tCurrentQueues) {
        if (q == queue) return true;
    }
    return false;
}

// The two halves of the one dispatch_sync deadlock that is cheap to see:
// the main thread waits for a serial queue's turn while that queue's running
// block waits in dispatch_sync for the main queue. Whichever side comes
// second finds the other registered here and aborts.
struct SyncDeadlockWatch {
    std::mutex mutex;
    const DispatchQueue* mainWaitsFor = nullptr;
    std::multiset<const DispatchQueue*> waitingForMain;  // serial queues whose block waits for main
};
SyncDeadlockWatch& deadlockWatch() {
    static auto* watch = new SyncDeadlockWatch;
    return *watch;
}

// A caller of dispatch_sync waiting for its block's turn.
struct SyncTicket {
    enum class State { waiting, running, cancelled, done };
    std::mutex mutex;
    std::condition_variable changed;
    State state = State::waiting;

    // Caller side: waits until the block may run (true) or gives up after
    // `seconds` of real time, so that it never runs (false).
    bool waitForTurn(double seconds) {
        std::unique_lock<std::mutex> lock(mutex);
        if (waitFor(changed, lock, seconds, [this] { return state != State::waiting; })) return true;
        state = State::cancelled;
        return false;
    }
    // Queue side: takes the turn unless the caller gave up. The caller is
    // woken only when it runs the block itself (wakeCaller); otherwise it
    // sleeps on until finish().
    bool begin(bool wakeCaller) {
        std::lock_guard<std::mutex> lock(mutex);
        if (state == State::cancelled) return false;
        state = State::running;
        if (wakeCaller) changed.notify_all();
        return true;
    }
    void finish() {
        std::lock_guard<std::mutex> lock(mutex);
        state = State::done;
        changed.notify_all();
    }
    void waitUntilDone() {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [this] { return state == State::done; });
    }
};

class MainQueue final : public DispatchQueue {
public:
    MainQueue() : DispatchQueue("com.apple.main-thread", true), loop_(NSRunLoop::mainRunLoop()) {}

    void async(dispatch_block_t block) override { loop_->performBlock(std::move(block)); }

    bool sync(const dispatch_block_t& block, double timeoutSeconds) override {
        if (NSThread::isMainThread()) {
            PlatformScheduling::fatal(
                "dispatch_sync onto the main queue from the main thread: the main queue "
                "cannot run the block while the main thread waits for it (a deadlock on the "
                "device)");
        }
        // While this thread waits, the serial queues it runs blocks of wait too.
        struct Registration {
            std::vector<const DispatchQueue*> queues;
            ~Registration() {
                if (queues.empty()) return;
                auto& watch = deadlockWatch();
                std::lock_guard<std::mutex> lock(watch.mutex);
                for (auto* q : queues) watch.waitingForMain.erase(watch.waitingForMain.find(q));
            }
        } registration;
        if (timeoutSeconds < 0) {
            auto& watch = deadlockWatch();
            std::lock_guard<std::mutex> lock(watch.mutex);
            if (watch.mainWaitsFor && runningOn(watch.mainWaitsFor)) {
                PlatformScheduling::fatal("dispatch_sync onto the main queue from a block of \"" +
                                          watch.mainWaitsFor->label() +
                                          "\" while the main thread waits in dispatch_sync for that queue (a deadlock "
                                          "on the device)");
            }
            for (auto* q : tCurrentQueues) {
                if (!q->isSerial()) continue;
                watch.waitingForMain.insert(q);
                registration.queues.push_back(q);
            }
        }
        auto ticket = std::make_shared<SyncTicket>();
        loop_->performBlock([ticket, &block] {
            if (!ticket->begin(false)) return;  // the caller gave up; `block` is gone
            struct Finish {
                SyncTicket& ticket;
                ~Finish() { ticket.finish(); }
            } finish{*ticket};
            block();
        });
        if (!ticket->waitForTurn(timeoutSeconds < 0 ? std::numeric_limits<double>::infinity() : timeoutSeconds)) {
            return false;
        }
        ticket->waitUntilDone();
        return true;
    }

private:
    std::shared_ptr<NSRunLoop> loop_;
};

class ConcurrentQueue final : public DispatchQueue {
public:
    explicit ConcurrentQueue(std::string label) : DispatchQueue(std::move(label), false) {}

    void async(dispatch_block_t block) override {
        auto self = std::static_pointer_cast<ConcurrentQueue>(shared_from_this());
        WorkerPool::shared().submit([self = std::move(self), block = std::move(block)] {
            QueueScope scope(self.get());
            block();
        });
    }

    bool sync(const dispatch_block_t& block, double) override {
        QueueScope scope(this);
        block();
        return true;
    }
};

class SerialQueue final : public DispatchQueue {
public:
    explicit SerialQueue(std::string label) : DispatchQueue(std::move(label), true) {}

    void async(dispatch_block_t block) override {
        bool start = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            items_.push_back(Item{std::move(block), nullptr});
            if (!draining_) start = draining_ = true;
        }
        if (start) startDraining();
    }

    bool sync(const dispatch_block_t& block, double timeoutSeconds) override {
        if (runningOn(this)) {
            PlatformScheduling::fatal("dispatch_sync onto the serial queue \"" + label() +
                                      "\" from one of its own blocks (a deadlock on the device)");
        }
        // The main thread waiting (without a time-out) for this queue's turn.
        struct MainWait {
            bool active;
            MainWait(const SerialQueue* queue, bool timed) : active(!timed && NSThread::isMainThread()) {
                if (!active) return;
                auto& watch = deadlockWatch();
                std::lock_guard<std::mutex> lock(watch.mutex);
                if (watch.waitingForMain.count(queue)) {
                    PlatformScheduling::fatal("dispatch_sync onto the serial queue \"" + queue->label() +
                                              "\" from the main thread while that queue's block waits in "
                                              "dispatch_sync for the main queue (a deadlock on the device)");
                }
                watch.mainWaitsFor = queue;
            }
            ~MainWait() {
                if (!active) return;
                auto& watch = deadlockWatch();
                std::lock_guard<std::mutex> lock(watch.mutex);
                watch.mainWaitsFor = nullptr;
            }
        };

        std::shared_ptr<SyncTicket> ticket;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!draining_) {
                draining_ = true;  // idle: this thread takes the queue's turn itself
            } else {
                ticket = std::make_shared<SyncTicket>();
                items_.push_back(Item{nullptr, ticket});
            }
        }
        if (!ticket) {
            struct Release {
                SerialQueue& queue;
                ~Release() { queue.releaseAfterInlineRun(); }
            } release{*this};
            QueueScope scope(this);
            block();
            return true;
        }
        {
            MainWait mainWait(this, timeoutSeconds >= 0);
            if (!ticket->waitForTurn(timeoutSeconds < 0 ? std::numeric_limits<double>::infinity() : timeoutSeconds)) {
                return false;
            }
        }
        // The draining thread waits while this one runs the block in the queue's turn.
        struct Finish {
            SyncTicket& ticket;
            ~Finish() { ticket.finish(); }
        } finish{*ticket};
        QueueScope scope(this);
        block();
        return true;
    }

private:
    struct Item {
        dispatch_block_t block;
        std::shared_ptr<SyncTicket> ticket;  // set for a dispatch_sync caller's turn
    };

    void startDraining() {
        auto self = std::static_pointer_cast<SerialQueue>(shared_from_this());
        WorkerPool::shared().submitOvercommit([self = std::move(self)] { self->drain(); });
    }

    void releaseAfterInlineRun() {
        bool restart;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            restart = !items_.empty();
            draining_ = restart;
        }
        if (restart) startDraining();
    }

    void drain() {
        for (;;) {
            Item item;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (items_.empty()) {
                    draining_ = false;
                    return;
                }
                item = std::move(items_.front());
                items_.pop_front();
            }
            if (item.ticket) {
                if (item.ticket->begin(true)) item.ticket->waitUntilDone();
                continue;
            }
            QueueScope scope(this);
            item.block();
        }
    }

    std::mutex mutex_;
    std::deque<Item> items_;
    bool draining_ = false;
};

dispatch_queue_t makeGlobal(const char* label) {
    return std::make_shared<ConcurrentQueue>(label);
}

int64_t nowNanoseconds() {
    return std::llround(PlatformClock::now() * 1e9);
}

}  // namespace

DispatchQueue::~DispatchQueue() = default;

dispatch_queue_t dispatch_get_main_queue() {
    static auto* queue = new dispatch_queue_t(std::make_shared<MainQueue>());
    return *queue;
}

dispatch_queue_t dispatch_get_global_queue(long priority, unsigned long) {
    static auto* high = new dispatch_queue_t(makeGlobal("com.apple.root.user-initiated-qos"));
    static auto* normal = new dispatch_queue_t(makeGlobal("com.apple.root.default-qos"));
    static auto* low = new dispatch_queue_t(makeGlobal("com.apple.root.utility-qos"));
    static auto* background = new dispatch_queue_t(makeGlobal("com.apple.root.background-qos"));
    if (priority == DISPATCH_QUEUE_PRIORITY_HIGH) return *high;
    if (priority == DISPATCH_QUEUE_PRIORITY_LOW) return *low;
    if (priority == DISPATCH_QUEUE_PRIORITY_BACKGROUND) return *background;
    return *normal;
}

dispatch_queue_t dispatch_queue_create(const std::string& label, dispatch_queue_attr_t attr) {
    if (attr == DISPATCH_QUEUE_CONCURRENT) return std::make_shared<ConcurrentQueue>(label);
    return std::make_shared<SerialQueue>(label);
}

std::string dispatch_queue_get_label(const dispatch_queue_t& queue) {
    if (queue) return queue->label();
    if (!tCurrentQueues.empty()) return tCurrentQueues.back()->label();
    return NSThread::isMainThread() ? dispatch_get_main_queue()->label() : std::string();
}

bool PlatformDispatchCallerRunsQueue(const dispatch_queue_t& queue) {
    if (!queue) return false;
    if (queue == dispatch_get_main_queue()) return NSThread::isMainThread();
    return runningOn(queue.get());
}

void dispatch_async(const dispatch_queue_t& queue, dispatch_block_t block) {
    if (queue && block) queue->async(std::move(block));
}

void dispatch_sync(const dispatch_queue_t& queue, const dispatch_block_t& block) {
    if (queue && block) queue->sync(block, -1);
}

bool dispatch_sync_with_timeout(const dispatch_queue_t& queue, double timeoutSeconds, const dispatch_block_t& block) {
    if (!queue || !block) return false;
    return queue->sync(block, std::isnan(timeoutSeconds) ? 0 : std::max(0.0, timeoutSeconds));
}

dispatch_time_t dispatch_time(dispatch_time_t when, int64_t delta) {
    if (when == DISPATCH_TIME_FOREVER) return DISPATCH_TIME_FOREVER;
    const int64_t base = when == DISPATCH_TIME_NOW ? nowNanoseconds() : static_cast<int64_t>(when);
    const int64_t result = base + delta;
    return result < 1 ? 1 : static_cast<dispatch_time_t>(result);
}

void dispatch_after(dispatch_time_t when, const dispatch_queue_t& queue, dispatch_block_t block) {
    if (!queue || !block || when == DISPATCH_TIME_FOREVER) return;
    NSRunLoop::mainRunLoop();  // installs the manual clock's hooks
    const double now = PlatformClock::now();
    const double due = when == DISPATCH_TIME_NOW ? now : static_cast<double>(when) / 1e9;
    if (due <= now + PlatformClock::kTolerance) {
        queue->async(std::move(block));
        return;
    }
    PlatformScheduling::scheduleAfter(due,
                                      [queue, block = std::move(block)]() mutable { queue->async(std::move(block)); });
}

namespace {
std::mutex& onceMutex() {
    static auto* mutex = new std::mutex;
    return *mutex;
}
std::condition_variable& onceDone() {
    static auto* cv = new std::condition_variable;
    return *cv;
}
thread_local char tOnceMarker;
}  // namespace

void dispatch_once(dispatch_once_t* predicate, const dispatch_block_t& block) {
    if (predicate->state.load(std::memory_order_acquire) == 2) return;
    std::unique_lock<std::mutex> lock(onceMutex());
    for (;;) {
        const int state = predicate->state.load(std::memory_order_relaxed);
        if (state == 2) return;
        if (state == 0) break;
        if (predicate->owner == &tOnceMarker) {
            PlatformScheduling::fatal("dispatch_once re-entered from its own block (a deadlock on the device)");
        }
        onceDone().wait(lock);
    }
    predicate->state.store(1, std::memory_order_relaxed);
    predicate->owner = &tOnceMarker;
    lock.unlock();
    try {
        if (block) block();
    } catch (...) {
        // Not done: the next caller tries again.
        lock.lock();
        predicate->owner = nullptr;
        predicate->state.store(0, std::memory_order_relaxed);
        onceDone().notify_all();
        throw;
    }
    lock.lock();
    predicate->owner = nullptr;
    predicate->state.store(2, std::memory_order_release);
    onceDone().notify_all();
}

class DispatchGroup : public NSObject {
public:
    std::mutex mutex;
    std::condition_variable empty;
    long count = 0;
    std::vector<std::pair<dispatch_queue_t, dispatch_block_t>> notifications;
};

dispatch_group_t dispatch_group_create() {
    return std::make_shared<DispatchGroup>();
}

void dispatch_group_enter(const dispatch_group_t& group) {
    std::lock_guard<std::mutex> lock(group->mutex);
    ++group->count;
}

void dispatch_group_leave(const dispatch_group_t& group) {
    std::vector<std::pair<dispatch_queue_t, dispatch_block_t>> notifications;
    {
        std::lock_guard<std::mutex> lock(group->mutex);
        if (group->count == 0) {
            PlatformScheduling::fatal("dispatch_group_leave without a matching dispatch_group_enter");
        }
        if (--group->count > 0) return;
        notifications.swap(group->notifications);
        group->empty.notify_all();
    }
    for (auto& [queue, block] : notifications) queue->async(std::move(block));
}

void dispatch_group_async(const dispatch_group_t& group, const dispatch_queue_t& queue, dispatch_block_t block) {
    if (!queue || !block) return;
    dispatch_group_enter(group);
    queue->async([group, block = std::move(block)] {
        struct Leave {
            const dispatch_group_t& group;
            ~Leave() { dispatch_group_leave(group); }
        } leave{group};
        block();
    });
}

void dispatch_group_notify(const dispatch_group_t& group, const dispatch_queue_t& queue, dispatch_block_t block) {
    if (!queue || !block) return;
    {
        std::lock_guard<std::mutex> lock(group->mutex);
        if (group->count > 0) {
            group->notifications.emplace_back(queue, std::move(block));
            return;
        }
    }
    queue->async(std::move(block));
}

long dispatch_group_wait(const dispatch_group_t& group, dispatch_time_t timeout) {
    std::unique_lock<std::mutex> lock(group->mutex);
    return waitFor(group->empty, lock, waitSeconds(timeout), [&] { return group->count == 0; }) ? 0 : 1;
}

class DispatchSemaphore : public NSObject {
public:
    std::mutex mutex;
    std::condition_variable available;
    long value = 0;
    long waiters = 0;
};

dispatch_semaphore_t dispatch_semaphore_create(long value) {
    if (value < 0) return nullptr;
    auto semaphore = std::make_shared<DispatchSemaphore>();
    semaphore->value = value;
    return semaphore;
}

long dispatch_semaphore_signal(const dispatch_semaphore_t& semaphore) {
    std::lock_guard<std::mutex> lock(semaphore->mutex);
    ++semaphore->value;
    if (semaphore->waiters == 0) return 0;
    semaphore->available.notify_one();
    return 1;
}

long dispatch_semaphore_wait(const dispatch_semaphore_t& semaphore, dispatch_time_t timeout) {
    std::unique_lock<std::mutex> lock(semaphore->mutex);
    ++semaphore->waiters;
    const bool got = waitFor(semaphore->available, lock, waitSeconds(timeout), [&] { return semaphore->value > 0; });
    --semaphore->waiters;
    if (!got) return 1;
    --semaphore->value;
    return 0;
}

std::size_t PlatformDispatchBusyCount() {
    return WorkerPool::shared().busyCount();
}
