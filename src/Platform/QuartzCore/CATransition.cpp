#include "Platform/QuartzCore/CATransition.h"

std::shared_ptr<CATransition> CATransition::animation() {
    return std::make_shared<CATransition>();
}

std::shared_ptr<CAAnimation> CATransition::copy() const {
    auto result = std::make_shared<CATransition>();
    result->copyFrom(*this);
    return result;
}

void CATransition::copyFrom(const CATransition& other) {
    CAAnimation::copyFrom(other);
    type = other.type;
    subtype = other.subtype;
    startProgress = other.startProgress;
    endProgress = other.endProgress;
}
