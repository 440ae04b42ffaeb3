#include "Platform/Foundation/CADisplayLink.h"

#include <cmath>
#include <limits>
#include <mutex>
#include <utility>

#include "Platform/Foundation/NSRunLoop.h"
#include "Platform/Foundation/NSTimer.h"
#include "Platform/Foundation/PlatformClock.h"

struct CADisplayLink::State {
    mutable std::mutex mutex;
    std::shared_ptr<NSObject> target;
    std::shared_ptr<const Action> action;
    std::shared_ptr<NSTimer> timer;  // fires on the frame grid while not paused
    double origin = 0;               // the grid: origin + k * kFrameDuration
    bool paused = false;
    bool valid = true;
    double timestamp = 0;
};

CADisplayLink::CADisplayLink(std::shared_ptr<NSObject> target, Action action) : state_(std::make_unique<State>()) {
    state_->target = std::move(target);
    if (action) state_->action = std::make_shared<const Action>(std::move(action));
}

CADisplayLink::~CADisplayLink() = default;

std::shared_ptr<CADisplayLink> CADisplayLink::displayLinkWithTarget(std::shared_ptr<NSObject> target, Action action) {
    return std::make_shared<CADisplayLink>(std::move(target), std::move(action));
}

void CADisplayLink::addToRunLoop(const std::shared_ptr<NSRunLoop>& runLoop, const std::string& mode) {
    if (!runLoop) return;
    std::shared_ptr<NSTimer> timer;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        if (!state_->valid) return;
        if (!state_->timer) {
            // The timer's block holds the link: the run loop keeps it until invalidate().
            auto self = this->self<CADisplayLink>();
            state_->timer = NSTimer::timerWithTimeInterval(kFrameDuration, true,
                                                           [self](NSTimer& timer) { self->frame(timer.fireDate()); });
            state_->origin = PlatformClock::now();
            state_->timer->setFireDate(state_->paused ? std::numeric_limits<double>::infinity()
                                                      : state_->origin + kFrameDuration);
        }
        timer = state_->timer;
    }
    runLoop->addTimer(timer, mode);
}

void CADisplayLink::frame(double time) {
    std::shared_ptr<const Action> action;
    std::shared_ptr<NSObject> target;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        if (!state_->valid || state_->paused) return;
        state_->timestamp = time;
        action = state_->action;
        target = state_->target;  // alive through the call even if it invalidates the link
    }
    if (action) (*action)(*this);
}

void CADisplayLink::invalidate() {
    auto keepAlive = weak_from_this().lock();
    std::shared_ptr<NSTimer> timer;
    std::shared_ptr<NSObject> target;
    std::shared_ptr<const Action> action;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        if (!state_->valid) return;
        state_->valid = false;
        timer = std::move(state_->timer);
        target = std::move(state_->target);
        action = std::move(state_->action);
    }
    if (timer) timer->invalidate();
}

bool CADisplayLink::isPaused() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->paused;
}

void CADisplayLink::setPaused(bool paused) {
    std::shared_ptr<NSTimer> timer;
    double next = std::numeric_limits<double>::infinity();
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        if (state_->paused == paused) return;
        state_->paused = paused;
        timer = state_->timer;
        if (!paused) {
            // The next frame on the grid.
            const double now = PlatformClock::now();
            const double k = std::floor((now - state_->origin) / kFrameDuration + PlatformClock::kTolerance) + 1;
            next = state_->origin + k * kFrameDuration;
        }
    }
    if (timer) timer->setFireDate(next);
}

double CADisplayLink::timestamp() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->timestamp;
}
