#include "Platform/QuartzCore/CABasicAnimation.h"

std::shared_ptr<CABasicAnimation> CABasicAnimation::animationWithKeyPath(const std::string& path) {
    auto result = std::make_shared<CABasicAnimation>();
    result->keyPath = path;
    return result;
}

std::shared_ptr<CAAnimation> CABasicAnimation::copy() const {
    auto result = std::make_shared<CABasicAnimation>();
    result->copyFrom(*this);
    return result;
}

void CABasicAnimation::copyFrom(const CABasicAnimation& other) {
    CAPropertyAnimation::copyFrom(other);
    fromValue = other.fromValue;
    toValue = other.toValue;
    byValue = other.byValue;
}
