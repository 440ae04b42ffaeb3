#include "Platform/QuartzCore/CAPropertyAnimation.h"

std::shared_ptr<CAPropertyAnimation> CAPropertyAnimation::animationWithKeyPath(const std::string& path) {
    auto result = std::make_shared<CAPropertyAnimation>();
    result->keyPath = path;
    return result;
}

std::shared_ptr<CAAnimation> CAPropertyAnimation::copy() const {
    auto result = std::make_shared<CAPropertyAnimation>();
    result->copyFrom(*this);
    return result;
}

void CAPropertyAnimation::copyFrom(const CAPropertyAnimation& other) {
    CAAnimation::copyFrom(other);
    keyPath = other.keyPath;
    additive = other.additive;
    cumulative = other.cumulative;
}
