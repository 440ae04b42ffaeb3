#include "Platform/QuartzCore/CAAnimationGroup.h"

std::shared_ptr<CAAnimation> CAAnimationGroup::copy() const {
    auto result = std::make_shared<CAAnimationGroup>();
    result->copyFrom(*this);
    return result;
}

void CAAnimationGroup::copyFrom(const CAAnimationGroup& other) {
    CAAnimation::copyFrom(other);
    animations.clear();
    for (const auto& a : other.animations) {
        if (a) animations.push_back(a->copy());
    }
}
