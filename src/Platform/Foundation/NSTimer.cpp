#include "Platform/Foundation/NSTimer.h"

#include <cmath>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <utility>

#include "Platform/Foundation/NSRunLoop.h"
#include "Platform/Foundation/PlatformClock.h"
#include "Platform/Foundation/PlatformScheduling.h"

namespace {
constexpr double kMinimumInterval = 0.0001;

// The next beat after `now` on the grid scheduled + k * interval.
double nextBeat(double scheduled, double interval, double now) {
    double next = scheduled + interval;
    if (next <= now + PlatformClock::kTolerance) {
        next = scheduled + (std::floor((now - scheduled) / interval) + 1) * interval;
        while (next <= now + PlatformClock::kTolerance) next += interval;
    }
    return next;
}
}  // namespace

struct NSTimer::State {
    mutable std::mutex mutex;
    double interval = kMinimumInterval;
    bool repeats = false;
    double fireDate = 0;
    uint64_t sequence = 0;
    uint64_t generation = 0;  // bumped by setFireDate
    bool valid = true;
    bool firing = false;
    std::shared_ptr<const Block> block;
    std::shared_ptr<void> strongTarget;
    std::weak_ptr<const void> weakTarget;
    bool holdsWeakTarget = false;
    Json userInfo;
    std::weak_ptr<NSRunLoop> loop;
    std::set<std::string> modes;
    unsigned modeKinds = 0;  // the kinds of `modes` (ModeKind bits)

    bool firesIn(const NSTimer::RunLoopMode& mode) const {
        switch (mode.kind) {
            case kDefaultModeKind:
            case kTrackingModeKind:
                return (modeKinds & (mode.kind | kCommonModesKind)) != 0;
            case kCommonModesKind:
                return (modeKinds & kCommonModesKind) != 0;
            default:
                return modes.count(mode.name) > 0;
        }
    }
};

unsigned NSTimer::modeKind(const std::string& mode) {
    if (mode == NSDefaultRunLoopMode) return kDefaultModeKind;
    if (mode == UITrackingRunLoopMode) return kTrackingModeKind;
    if (mode == NSRunLoopCommonModes) return kCommonModesKind;
    return 0;
}

NSTimer::NSTimer(PassKey<NSTimer>, double interval, bool repeats) : state_(std::make_unique<State>()) {
    state_->interval = interval > kMinimumInterval ? interval : kMinimumInterval;
    state_->repeats = repeats;
    state_->fireDate = PlatformClock::now() + state_->interval;
    state_->sequence = PlatformScheduling::nextSequence();
}

NSTimer::~NSTimer() = default;

std::shared_ptr<NSTimer> NSTimer::make(double interval, bool repeats, Block block, std::shared_ptr<void> strongTarget,
                                       std::weak_ptr<const void> weakTarget, bool holdsWeakTarget,
                                       const Json& userInfo) {
    auto timer = std::make_shared<NSTimer>(PassKey<NSTimer>(), interval, repeats);
    State& s = *timer->state_;
    if (block) s.block = std::make_shared<const Block>(std::move(block));
    s.strongTarget = std::move(strongTarget);
    s.weakTarget = std::move(weakTarget);
    s.holdsWeakTarget = holdsWeakTarget;
    s.userInfo = userInfo;
    return timer;
}

std::shared_ptr<NSTimer> NSTimer::timerWithTimeInterval(double interval, bool repeats, Block block) {
    return make(interval, repeats, std::move(block), nullptr, {}, false, Json());
}

std::shared_ptr<NSTimer> NSTimer::scheduledTimerWithTimeInterval(double interval, bool repeats, Block block) {
    auto timer = timerWithTimeInterval(interval, repeats, std::move(block));
    scheduleOnMainRunLoop(timer);
    return timer;
}

void NSTimer::scheduleOnMainRunLoop(const std::shared_ptr<NSTimer>& timer) {
    NSRunLoop::mainRunLoop()->addTimer(timer, NSDefaultRunLoopMode);
}

void NSTimer::invalidate() {
    auto keepAlive = weak_from_this().lock();  // the loop may hold the last reference
    std::shared_ptr<const Block> block;
    std::shared_ptr<void> target;
    std::shared_ptr<NSRunLoop> loop;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        if (!state_->valid) return;
        state_->valid = false;
        block = std::move(state_->block);
        target = std::move(state_->strongTarget);
        state_->weakTarget.reset();
        loop = state_->loop.lock();
        state_->loop.reset();
        state_->modes.clear();
        state_->modeKinds = 0;
    }
    if (loop) loop->removeTimer(this);
    // The callback and the target are released here, outside every lock.
}

bool NSTimer::isValid() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->valid;
}

void NSTimer::fire() {
    auto keepAlive = weak_from_this().lock();
    std::shared_ptr<const Block> block;
    std::shared_ptr<void> target;
    bool repeats;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        if (!state_->valid) return;
        if (state_->holdsWeakTarget && state_->weakTarget.expired()) {
            block = nullptr;
        } else {
            block = state_->block;
            target = state_->strongTarget;  // alive through the call even if it invalidates the timer
        }
        repeats = state_->repeats;
    }
    if (!block) {
        invalidate();
        return;
    }
    (*block)(*this);
    if (!repeats) invalidate();
}

double NSTimer::fireDate() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->fireDate;
}

void NSTimer::setFireDate(double date) {
    std::shared_ptr<NSRunLoop> loop;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->fireDate = date;
        ++state_->generation;
        state_->sequence = PlatformScheduling::nextSequence();
        loop = state_->loop.lock();
    }
    if (loop) loop->wakeUp();
}

double NSTimer::timeInterval() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->repeats ? state_->interval : 0;
}

Json NSTimer::userInfo() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->userInfo;
}

bool NSTimer::attach(const std::shared_ptr<NSRunLoop>& loop, const std::string& mode) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (!state_->valid) return false;
    auto current = state_->loop.lock();
    if (current && current != loop)
        throw std::logic_error("NSTimer: the timer is already scheduled on another run loop");
    state_->loop = loop;
    state_->modes.insert(mode);
    state_->modeKinds |= modeKind(mode);
    return true;
}

NSTimer::RunLoopState NSTimer::stateIn(const RunLoopMode& mode, double& due, uint64_t& sequence) const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (!state_->valid) return RunLoopState::invalid;
    if (state_->firing || !state_->firesIn(mode)) return RunLoopState::idle;
    due = state_->fireDate;
    sequence = state_->sequence;
    return RunLoopState::scheduled;
}

void NSTimer::fireFromRunLoop(double now) {
    auto keepAlive = weak_from_this().lock();
    std::shared_ptr<const Block> block;
    std::shared_ptr<void> target;
    double scheduled;
    uint64_t generation;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        if (!state_->valid || state_->firing || state_->fireDate > now + PlatformClock::kTolerance) return;
        if (!(state_->holdsWeakTarget && state_->weakTarget.expired())) {
            block = state_->block;
            target = state_->strongTarget;
        }
        state_->firing = true;
        scheduled = state_->fireDate;
        generation = state_->generation;
    }

    // After the call (also when it throws): a repeating timer moves to its
    // next beat unless the call set a new fire date; a one-shot timer ends.
    struct Reschedule {
        NSTimer& timer;
        double scheduled;
        uint64_t generation;
        ~Reschedule() {
            bool end = false;
            {
                State& s = *timer.state_;
                std::lock_guard<std::mutex> lock(s.mutex);
                s.firing = false;
                if (!s.valid) return;
                if (!s.repeats) {
                    end = true;
                } else if (s.generation == generation) {
                    s.fireDate = nextBeat(scheduled, s.interval, PlatformClock::now());
                    s.sequence = PlatformScheduling::nextSequence();
                }
            }
            if (end) timer.invalidate();
        }
    } reschedule{*this, scheduled, generation};

    if (!block) {
        // The weakly held target has died (or there is nothing to call).
        invalidate();
        return;
    }
    (*block)(*this);
}
