#include "Platform/QuartzCore/CAAnimation.h"

#include <cmath>
#include <limits>

#include "Platform/Foundation/PlatformClock.h"
#include "Platform/QuartzCore/CAMediaTimingFunction.h"

double CACurrentMediaTime() {
    return PlatformClock::now();
}

void CAAnimationDelegate::animationDidStart(const std::shared_ptr<CAAnimation>&) {}
void CAAnimationDelegate::animationDidStop(const std::shared_ptr<CAAnimation>&, bool) {}

std::shared_ptr<CAAnimation> CAAnimation::animation() {
    return std::make_shared<CAAnimation>();
}

std::shared_ptr<CAAnimation> CAAnimation::copy() const {
    auto result = std::make_shared<CAAnimation>();
    result->copyFrom(*this);
    return result;
}

void CAAnimation::copyFrom(const CAAnimation& other) {
    beginTime = other.beginTime;
    duration = other.duration;
    speed = other.speed;
    timeOffset = other.timeOffset;
    repeatCount = other.repeatCount;
    repeatDuration = other.repeatDuration;
    autoreverses = other.autoreverses;
    fillMode = other.fillMode;
    timingFunction = other.timingFunction;
    delegate = other.delegate;
    removedOnCompletion = other.removedOnCompletion;
}

double CAAnimation::effectiveDuration() const {
    return duration > 0 && std::isfinite(duration) ? duration : 0.25;
}

double CAAnimation::activeDuration() const {
    const double cycle = effectiveDuration() * (autoreverses ? 2 : 1);
    if (repeatDuration > 0) return repeatDuration;
    if (repeatCount > 0) {
        if (std::isinf(repeatCount)) return std::numeric_limits<double>::infinity();
        return cycle * repeatCount;
    }
    return cycle;
}
