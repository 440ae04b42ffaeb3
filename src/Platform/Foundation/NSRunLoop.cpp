#include "Platform/Foundation/NSRunLoop.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <limits>
#include <mutex>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "Platform/Foundation/NSThread.h"
#include "Platform/Foundation/NSTimer.h"
#include "Platform/Foundation/PlatformActivity.h"
#include "Platform/Foundation/PlatformClock.h"
#include "Platform/Foundation/PlatformScheduling.h"

const std::string NSDefaultRunLoopMode = "kCFRunLoopDefaultMode";
const std::string UITrackingRunLoopMode = "UITrackingRunLoopMode";
const std::string NSRunLoopCommonModes = "kCFRunLoopCommonModes";

namespace {
using SteadyClock = std::chrono::steady_clock;

// Passes of runUntilIdle, or fires at one instant of the manual clock, after
// which the loop is taken to be spinning (a block that keeps re-queueing
// itself, a timer that keeps moving its fire date into the past).
constexpr uint64_t kSpinLimit = 1000000;

struct ObserverEntry {
    std::shared_ptr<CFRunLoopObserver> observer;
    std::string mode;
    uint64_t sequence;
};

bool observerModeMatches(const std::string& observed, const std::string& mode) {
    if (observed == mode) return true;
    return observed == NSRunLoopCommonModes && (mode == NSDefaultRunLoopMode || mode == UITrackingRunLoopMode);
}

struct DueTimer {
    double due;
    uint64_t sequence;
    std::shared_ptr<NSTimer> timer;
};
}  // namespace

struct NSRunLoop::Impl {
    mutable std::mutex mutex;
    std::condition_variable changed;
    uint64_t changes = 0;  // bumped by everything a waiting loop must notice
    std::deque<std::function<void()>> blocks;
    std::vector<std::shared_ptr<NSTimer>> timers;
    std::vector<std::string> modes;  // innermost last
    bool isMain = false;
    std::thread::id owner;
    int blockDepth = 0;  // > 0 while one of the queued blocks runs
    bool stopRequested = false;
    double spinInstant = -1;
    uint64_t spinCount = 0;
    std::vector<ObserverEntry> observers;
    std::atomic<bool> anyObservers{false};  // read without the lock: the loops without observers pay nothing
    uint64_t nextObserverSequence = 0;
    bool sleeping = false;  // BeforeWaiting told, AfterWaiting not yet

    bool onOwnerThread() const { return isMain ? NSThread::isMainThread() : std::this_thread::get_id() == owner; }

    // Calls visit(d) for each timer of `mode` due by `limit` (every one when
    // limit is infinite), in the loop's order. Invalid timers are dropped
    // from the loop into `dead`, to be released outside the lock. Caller
    // holds the mutex.
    template <typename Visit>
    void scanTimers(const std::string& mode, double limit, std::vector<std::shared_ptr<NSTimer>>& dead, Visit&& visit) {
        const NSTimer::RunLoopMode runMode{mode, NSTimer::modeKind(mode)};
        auto kept = timers.begin();
        for (auto it = timers.begin(); it != timers.end(); ++it) {
            DueTimer d{0, 0, nullptr};
            const auto state = (*it)->stateIn(runMode, d.due, d.sequence);
            if (state == NSTimer::RunLoopState::invalid) {
                dead.push_back(std::move(*it));
                continue;
            }
            // Kept timers only move down to free slots: once visited, a
            // slot keeps its timer to the end of the scan.
            if (kept != it) *kept = std::move(*it);
            if (state == NSTimer::RunLoopState::scheduled && d.due <= limit) visit(d, *kept);
            ++kept;
        }
        timers.erase(kept, timers.end());
    }

    static bool earlier(const DueTimer& a, const DueTimer& b) {
        return std::tie(a.due, a.sequence) < std::tie(b.due, b.sequence);
    }

    // Timers of `mode` due by `limit`, earliest first (ties in scheduling
    // order). Caller holds the mutex.
    std::vector<DueTimer> dueTimers(const std::string& mode, double limit,
                                    std::vector<std::shared_ptr<NSTimer>>& dead) {
        std::vector<DueTimer> due;
        scanTimers(mode, limit, dead, [&](DueTimer& d, const std::shared_ptr<NSTimer>& timer) {
            d.timer = timer;
            due.push_back(std::move(d));
        });
        if (due.size() > 1) std::sort(due.begin(), due.end(), earlier);
        return due;
    }

    // The earliest of them alone, in one pass; false when none is due.
    // Caller holds the mutex.
    bool earliestTimer(const std::string& mode, double limit, std::vector<std::shared_ptr<NSTimer>>& dead,
                       DueTimer& earliest) {
        bool found = false;
        const std::shared_ptr<NSTimer>* best = nullptr;
        scanTimers(mode, limit, dead, [&](DueTimer& d, const std::shared_ptr<NSTimer>& timer) {
            if (found && !earlier(d, earliest)) return;
            found = true;
            earliest.due = d.due;
            earliest.sequence = d.sequence;
            best = &timer;
        });
        if (found) earliest.timer = *best;
        return found;
    }
};

namespace {
// Keeps a mode on the loop's mode stack for a scope.
class ModeScope {
public:
    ModeScope(std::mutex& mutex, std::vector<std::string>& modes, const std::string& mode)
        : mutex_(mutex), modes_(modes) {
        std::lock_guard<std::mutex> lock(mutex_);
        modes_.push_back(mode);
    }
    ~ModeScope() {
        std::lock_guard<std::mutex> lock(mutex_);
        modes_.pop_back();
    }
    ModeScope(const ModeScope&) = delete;
    ModeScope& operator=(const ModeScope&) = delete;

private:
    std::mutex& mutex_;
    std::vector<std::string>& modes_;
};
}  // namespace

NSRunLoop::NSRunLoop() : impl_(std::make_unique<Impl>()) {
    impl_->owner = std::this_thread::get_id();
}

NSRunLoop::~NSRunLoop() = default;

std::shared_ptr<NSRunLoop> NSRunLoop::mainRunLoop() {
    // Never destroyed: other threads may post to it during process exit.
    static std::shared_ptr<NSRunLoop>* loop = [] {
        auto* created = new std::shared_ptr<NSRunLoop>(std::make_shared<NSRunLoop>());
        NSRunLoop* raw = created->get();
        raw->impl_->isMain = true;
        PlatformClock::setAdvanceHooks([raw] { return raw->nextDueForClock(); }, [raw] { raw->fireDueForClock(); });
        return created;
    }();
    return *loop;
}

std::shared_ptr<NSRunLoop> NSRunLoop::currentRunLoop() {
    if (NSThread::isMainThread()) return mainRunLoop();
    thread_local std::shared_ptr<NSRunLoop> loop = std::make_shared<NSRunLoop>();
    return loop;
}

std::string NSRunLoop::currentMode() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->modes.empty() ? NSDefaultRunLoopMode : impl_->modes.back();
}

void NSRunLoop::addTimer(const std::shared_ptr<NSTimer>& timer, const std::string& mode) {
    if (!timer || !timer->attach(self<NSRunLoop>(), mode)) return;
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        if (std::find(impl_->timers.begin(), impl_->timers.end(), timer) == impl_->timers.end()) {
            impl_->timers.push_back(timer);
        }
    }
    wakeUp();
}

void NSRunLoop::removeTimer(const NSTimer* timer) {
    std::shared_ptr<NSTimer> removed;  // may be the last reference: released after unlocking
    std::lock_guard<std::mutex> lock(impl_->mutex);
    auto it = std::find_if(impl_->timers.begin(), impl_->timers.end(),
                           [timer](const std::shared_ptr<NSTimer>& t) { return t.get() == timer; });
    if (it == impl_->timers.end()) return;
    removed = std::move(*it);
    impl_->timers.erase(it);
}

void NSRunLoop::performBlock(std::function<void()> block) {
    if (!block) return;
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        impl_->blocks.push_back(std::move(block));
        ++impl_->changes;
        impl_->changed.notify_all();
    }
    // A block for the main queue from a thread that goes on working (or
    // waits for it): a quiet check waiting on the activity wakes and runs it.
    PlatformActivity::note();
}

void NSRunLoop::addObserver(const std::shared_ptr<CFRunLoopObserver>& observer, const std::string& mode) {
    if (!observer || !observer->isValid()) return;
    std::lock_guard<std::mutex> lock(impl_->mutex);
    for (const auto& entry : impl_->observers) {
        if (entry.observer == observer && entry.mode == mode) return;
    }
    impl_->observers.push_back({observer, mode, impl_->nextObserverSequence++});
    impl_->anyObservers = true;
}

void NSRunLoop::removeObserver(const std::shared_ptr<CFRunLoopObserver>& observer, const std::string& mode) {
    std::vector<ObserverEntry> removed;  // released after unlocking
    std::lock_guard<std::mutex> lock(impl_->mutex);
    for (auto it = impl_->observers.begin(); it != impl_->observers.end();) {
        if (it->observer == observer && it->mode == mode) {
            removed.push_back(std::move(*it));
            it = impl_->observers.erase(it);
        } else {
            ++it;
        }
    }
    impl_->anyObservers = !impl_->observers.empty();
}

void NSRunLoop::notifyObservers(CFRunLoopActivity activity, const std::string& mode) {
    if (!impl_->anyObservers) return;
    std::vector<ObserverEntry> due;
    std::vector<ObserverEntry> dead;  // released after unlocking
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        for (auto it = impl_->observers.begin(); it != impl_->observers.end();) {
            if (!it->observer->isValid()) {
                dead.push_back(std::move(*it));
                it = impl_->observers.erase(it);
                continue;
            }
            if ((it->observer->activities() & activity) && observerModeMatches(it->mode, mode)) due.push_back(*it);
            ++it;
        }
        impl_->anyObservers = !impl_->observers.empty();
    }
    dead.clear();
    std::stable_sort(due.begin(), due.end(), [](const ObserverEntry& a, const ObserverEntry& b) {
        return a.observer->order() != b.observer->order() ? a.observer->order() < b.observer->order()
                                                          : a.sequence < b.sequence;
    });
    for (const auto& entry : due) {
        // An observer added for two modes that both match (common and default) fires once.
        bool seen = false;
        for (const auto& other : due) {
            if (&other == &entry) break;
            if (other.observer == entry.observer) seen = true;
        }
        if (!seen) entry.observer->platformFire(activity);
    }
}

void NSRunLoop::wakeUpObservers(const std::string& mode) {
    if (!impl_->anyObservers) return;
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        if (!impl_->sleeping) return;
        impl_->sleeping = false;
    }
    notifyObservers(kCFRunLoopAfterWaiting, mode);
}

void NSRunLoop::sleepObservers(const std::string& mode) {
    if (!impl_->anyObservers) return;
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        if (impl_->sleeping) return;
        impl_->sleeping = true;
    }
    notifyObservers(kCFRunLoopBeforeWaiting, mode);
}

bool NSRunLoop::hasReadyWork(const std::string& mode) {
    std::vector<std::shared_ptr<NSTimer>> dead;
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        if (!impl_->blocks.empty() && impl_->blockDepth == 0) return true;
        DueTimer earliest{0, 0, nullptr};
        if (impl_->earliestTimer(mode, PlatformClock::now() + PlatformClock::kTolerance, dead, earliest)) return true;
    }
    double due;
    uint64_t sequence;
    return impl_->isMain && PlatformScheduling::nextDelayed(due, sequence) &&
           due <= PlatformClock::now() + PlatformClock::kTolerance;
}

void NSRunLoop::wakeUp() {
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        ++impl_->changes;
        impl_->changed.notify_all();
    }
    PlatformActivity::note();
}

void NSRunLoop::stop() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->stopRequested = true;
    ++impl_->changes;
    impl_->changed.notify_all();
}

bool NSRunLoop::runQueuedBlocks() {
    // The blocks queued now; blocks they queue wait for the next pass. None
    // while one of them is running further up this thread's stack.
    size_t count;
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        count = impl_->blockDepth > 0 ? 0 : impl_->blocks.size();
    }
    struct DepthGuard {
        Impl& impl;
        ~DepthGuard() {
            std::lock_guard<std::mutex> lock(impl.mutex);
            --impl.blockDepth;
        }
    };
    bool ran = false;
    for (size_t i = 0; i < count; ++i) {
        std::function<void()> block;
        {
            std::lock_guard<std::mutex> lock(impl_->mutex);
            if (impl_->blocks.empty()) break;
            block = std::move(impl_->blocks.front());
            impl_->blocks.pop_front();
            ++impl_->blockDepth;
        }
        DepthGuard guard{*impl_};
        ran = true;
        block();
    }
    return ran;
}

bool NSRunLoop::runReady(const std::string& mode) {
    bool ran = runQueuedBlocks();

    // Timers of the mode that are due now, in time order.
    const double now = PlatformClock::now();
    std::vector<DueTimer> due;
    std::vector<std::shared_ptr<NSTimer>> dead;
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        due = impl_->dueTimers(mode, now + PlatformClock::kTolerance, dead);
    }
    dead.clear();
    for (auto& d : due) {
        ran = true;
        d.timer->fireFromRunLoop(now);
    }

    // Delayed dispatches that are due (the main loop serves them for every queue).
    if (impl_->isMain) {
        while (PlatformScheduling::fireNextDelayed(now)) ran = true;
    }
    return ran;
}

bool NSRunLoop::runUntilIdle(const std::string& mode) {
    if (!impl_->onOwnerThread()) PlatformScheduling::fatal("NSRunLoop::runUntilIdle called off the run loop's thread");
    ModeScope scope(impl_->mutex, impl_->modes, mode);
    notifyObservers(kCFRunLoopEntry, mode);
    bool any = false;
    for (uint64_t passes = 0;; ++passes) {
        if (passes >= kSpinLimit) {
            PlatformScheduling::fatal(
                "the run loop never became idle: a block or timer keeps re-scheduling itself "
                "for immediate execution");
        }
        wakeUpObservers(mode);
        notifyObservers(kCFRunLoopBeforeTimers, mode);
        notifyObservers(kCFRunLoopBeforeSources, mode);
        if (runReady(mode)) {
            any = true;
            continue;
        }
        // Idle: the loop would sleep now; what the observers queue wakes it.
        sleepObservers(mode);
        if (!hasReadyWork(mode)) break;
    }
    notifyObservers(kCFRunLoopExit, mode);
    return any;
}

bool NSRunLoop::runOnce(const std::string& mode, double limitSeconds, bool& stopped) {
    Impl& impl = *impl_;
    stopped = false;
    const bool bounded = !(limitSeconds >= 1e7);  // NaN: no wait
    const auto deadline =
        SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(
                                 std::chrono::duration<double>(bounded ? std::max(0.0, limitSeconds) : 0.0));
    for (;;) {
        uint64_t seen;
        {
            std::lock_guard<std::mutex> lock(impl.mutex);
            if (impl.stopRequested) {
                impl.stopRequested = false;
                stopped = true;
                return false;
            }
            seen = impl.changes;
        }
        wakeUpObservers(mode);
        notifyObservers(kCFRunLoopBeforeTimers, mode);
        notifyObservers(kCFRunLoopBeforeSources, mode);
        if (runReady(mode)) return true;
        {
            std::lock_guard<std::mutex> lock(impl.mutex);
            if (bounded && SteadyClock::now() >= deadline) return false;
        }
        sleepObservers(mode);

        std::vector<std::shared_ptr<NSTimer>> dead;
        std::unique_lock<std::mutex> lock(impl.mutex);
        if (bounded && SteadyClock::now() >= deadline) return false;
        auto until = bounded ? deadline : SteadyClock::time_point::max();
        if (!PlatformClock::isManual()) {
            // Sleep until the next timer of the mode falls due.
            DueTimer earliest{0, 0, nullptr};
            if (impl.earliestTimer(mode, std::numeric_limits<double>::infinity(), dead, earliest)) {
                const double wait = std::clamp(earliest.due - PlatformClock::now(), 0.0, 1e6);
                until = std::min(until, SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(
                                                                 std::chrono::duration<double>(wait)));
            }
        } else if (!impl.isMain) {
            // The manual clock moves on the main thread without telling this
            // loop; look at the timers again now and then.
            until = std::min(until, SteadyClock::now() + std::chrono::milliseconds(10));
        }
        impl.changed.wait_until(lock, until, [&] { return impl.changes != seen || impl.stopRequested; });
        lock.unlock();
    }
}

bool NSRunLoop::runMode(const std::string& mode, double limitSeconds) {
    if (!impl_->onOwnerThread()) PlatformScheduling::fatal("NSRunLoop::runMode called off the run loop's thread");
    ModeScope scope(impl_->mutex, impl_->modes, mode);
    notifyObservers(kCFRunLoopEntry, mode);
    bool stopped = false;
    const bool ran = runOnce(mode, limitSeconds, stopped);
    notifyObservers(kCFRunLoopExit, mode);
    return ran;
}

void NSRunLoop::run() {
    if (!impl_->onOwnerThread()) PlatformScheduling::fatal("NSRunLoop::run called off the run loop's thread");
    ModeScope scope(impl_->mutex, impl_->modes, NSDefaultRunLoopMode);
    notifyObservers(kCFRunLoopEntry, NSDefaultRunLoopMode);
    bool stopped = false;
    while (!stopped) {
        runOnce(NSDefaultRunLoopMode, 1e9, stopped);
    }
    notifyObservers(kCFRunLoopExit, NSDefaultRunLoopMode);
}

void NSRunLoop::performInMode(const std::string& mode, const std::function<void()>& body) {
    if (!impl_->onOwnerThread()) {
        PlatformScheduling::fatal("NSRunLoop::performInMode called off the run loop's thread");
    }
    ModeScope scope(impl_->mutex, impl_->modes, mode);
    if (body) body();
}

double NSRunLoop::nextDueForClock() {
    if (!NSThread::isMainThread()) PlatformScheduling::fatal("PlatformClock::advance called off the main thread");
    const std::string mode = currentMode();
    const auto next = [&] {
        double best = -1;
        std::vector<std::shared_ptr<NSTimer>> dead;
        {
            std::lock_guard<std::mutex> lock(impl_->mutex);
            if (!impl_->blocks.empty() && impl_->blockDepth == 0) return PlatformClock::now();
            DueTimer earliest{0, 0, nullptr};
            if (impl_->earliestTimer(mode, std::numeric_limits<double>::infinity(), dead, earliest))
                best = earliest.due;
        }
        double delayedDue;
        uint64_t delayedSequence;
        if (PlatformScheduling::nextDelayed(delayedDue, delayedSequence) && (best < 0 || delayedDue < best)) {
            best = delayedDue;
        }
        return best;
    };
    double best = next();
    if (best < 0 || best > PlatformClock::now() + PlatformClock::kTolerance) {
        // Nothing more at this instant: the loop sleeps until the next item
        // (what its observers queue wakes it at once).
        sleepObservers(mode);
        best = next();
    }
    return best;
}

void NSRunLoop::fireDueForClock() {
    const double now = PlatformClock::now();
    if (now == impl_->spinInstant) {
        if (++impl_->spinCount > kSpinLimit) {
            PlatformScheduling::fatal(
                "the main run loop never became idle while the clock advanced: a block or "
                "timer keeps re-scheduling itself for the same instant");
        }
    } else {
        impl_->spinInstant = now;
        impl_->spinCount = 0;
    }

    const std::string mode = currentMode();
    wakeUpObservers(mode);
    notifyObservers(kCFRunLoopBeforeTimers, mode);
    notifyObservers(kCFRunLoopBeforeSources, mode);

    // Blocks queued by earlier work run before anything else that is due.
    if (runQueuedBlocks()) return;

    // The one earliest due item (ties in scheduling order), then the blocks it queued.
    std::shared_ptr<NSTimer> timer;
    double timerDue = 0;
    uint64_t timerSequence = 0;
    std::vector<std::shared_ptr<NSTimer>> dead;
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        DueTimer earliest{0, 0, nullptr};
        if (impl_->earliestTimer(mode, now + PlatformClock::kTolerance, dead, earliest)) {
            timer = std::move(earliest.timer);
            timerDue = earliest.due;
            timerSequence = earliest.sequence;
        }
    }
    dead.clear();
    double delayedDue;
    uint64_t delayedSequence;
    const bool delayedReady =
        PlatformScheduling::nextDelayed(delayedDue, delayedSequence) && delayedDue <= now + PlatformClock::kTolerance;
    // Instants within the clock's tolerance count as one: scheduling order decides.
    const bool delayedFirst =
        delayedReady && (!timer || delayedDue < timerDue - PlatformClock::kTolerance ||
                         (delayedDue <= timerDue + PlatformClock::kTolerance && delayedSequence < timerSequence));
    if (delayedFirst) {
        PlatformScheduling::fireNextDelayed(now);
    } else if (timer) {
        timer->fireFromRunLoop(now);
    }

    runQueuedBlocks();
}
