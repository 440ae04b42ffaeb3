#include "Platform/CoreMotion/CMMotionManager.h"

#include <algorithm>

#include "Platform/CoreMotion/PlatformMotion.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSOperationQueue.h"
#include "Platform/Foundation/PlatformClock.h"
#include "Platform/Foundation/PlatformScheduling.h"

CMMotionManager::CMMotionManager() = default;
CMMotionManager::~CMMotionManager() = default;

bool CMMotionManager::isDeviceMotionAvailable() const {
    return PlatformMotion::isAvailable();
}

bool CMMotionManager::isDeviceMotionActive() const {
    std::lock_guard lock(mutex_);
    return active_;
}

NSTimeInterval CMMotionManager::deviceMotionUpdateInterval() const {
    std::lock_guard lock(mutex_);
    return interval_;
}

void CMMotionManager::setDeviceMotionUpdateInterval(NSTimeInterval interval) {
    std::lock_guard lock(mutex_);
    interval_ = interval;
}

std::shared_ptr<CMDeviceMotion> CMMotionManager::deviceMotion() const {
    std::lock_guard lock(mutex_);
    return latest_;
}

void CMMotionManager::startDeviceMotionUpdates() {
    start(nullptr, nullptr);
}

void CMMotionManager::startDeviceMotionUpdatesToQueue(std::shared_ptr<NSOperationQueue> queue,
                                                      CMDeviceMotionHandler handler) {
    start(std::move(queue), std::move(handler));
}

void CMMotionManager::start(std::shared_ptr<NSOperationQueue> queue, CMDeviceMotionHandler handler) {
    if (!PlatformMotion::isAvailable()) return;
    unsigned long run;
    double due;
    {
        std::lock_guard lock(mutex_);
        queue_ = queue && handler ? std::move(queue) : nullptr;
        handler_ = queue_ ? std::make_shared<CMDeviceMotionHandler>(std::move(handler)) : nullptr;
        if (active_) return;  // the samples under way go on, to the new handler
        active_ = true;
        run = ++run_;
        due = PlatformClock::now() + std::max(interval_, kShortestInterval);
    }
    scheduleSample(run, due);
}

void CMMotionManager::stopDeviceMotionUpdates() {
    std::lock_guard lock(mutex_);
    active_ = false;
    ++run_;
    queue_ = nullptr;
    handler_ = nullptr;
}

void CMMotionManager::scheduleSample(unsigned long run, double due) {
    std::weak_ptr<CMMotionManager> weak = self<CMMotionManager>();
    PlatformScheduling::scheduleAfter(due, bindWeak(weak, &CMMotionManager::sample, run, due));
}

void CMMotionManager::sample(unsigned long run, double due) {
    const auto motion = PlatformMotion::motionAt(due);
    auto measured = std::make_shared<CMDeviceMotion>(due, motion.rotationRate, motion.gravity, motion.userAcceleration);
    std::shared_ptr<NSOperationQueue> queue;
    std::shared_ptr<CMDeviceMotionHandler> handler;
    double next;
    {
        std::lock_guard lock(mutex_);
        if (run != run_ || !active_) return;
        latest_ = measured;
        queue = queue_;
        handler = handler_;
        next = due + std::max(interval_, kShortestInterval);
    }
    if (queue && handler) queue->addOperationWithBlock([handler, measured] { (*handler)(measured, nullptr); });
    scheduleSample(run, next);
}
