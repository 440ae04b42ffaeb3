#include "Platform/QuartzCore/CAKeyframeAnimation.h"

std::shared_ptr<CAKeyframeAnimation> CAKeyframeAnimation::animationWithKeyPath(const std::string& path) {
    auto result = std::make_shared<CAKeyframeAnimation>();
    result->keyPath = path;
    return result;
}

std::shared_ptr<CAAnimation> CAKeyframeAnimation::copy() const {
    auto result = std::make_shared<CAKeyframeAnimation>();
    result->copyFrom(*this);
    return result;
}

void CAKeyframeAnimation::copyFrom(const CAKeyframeAnimation& other) {
    CAPropertyAnimation::copyFrom(other);
    values = other.values;
    path = other.path;
    keyTimes = other.keyTimes;
    timingFunctions = other.timingFunctions;
    calculationMode = other.calculationMode;
    rotationMode = other.rotationMode;
}
