#pragma once
#include <vector>

#include "Platform/QuartzCore/CAAnimation.h"

// Animations run together on the group's time line: a member's beginTime is
// relative to the group's start, a member without a duration lasts as long as
// the group, and members are cut off at the group's end. Members' delegates
// are not called; the group's is.
class CAAnimationGroup : public CAAnimation {
public:
    std::vector<std::shared_ptr<CAAnimation>> animations;

    std::shared_ptr<CAAnimation> copy() const override;

protected:
    void copyFrom(const CAAnimationGroup& other);
};
