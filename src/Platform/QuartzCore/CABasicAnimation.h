#pragma once
#include "Platform/QuartzCore/CAPropertyAnimation.h"
#include "Platform/QuartzCore/PlatformAnimationValue.h"

// A property animated between two values. Which values count:
//   from and to: from → to;          from and by: from → from + by;
//   by and to: to − by → to;         from only: from → the layer's value;
//   to only: the value shown when added → to;
//   by only: the value shown when added → that + by;
//   none: the value shown when added → the layer's (model) value.
class CABasicAnimation : public CAPropertyAnimation {
public:
    PlatformAnimationValue fromValue;
    PlatformAnimationValue toValue;
    PlatformAnimationValue byValue;

    static std::shared_ptr<CABasicAnimation> animationWithKeyPath(const std::string& path);
    std::shared_ptr<CAAnimation> copy() const override;

protected:
    void copyFrom(const CABasicAnimation& other);
};
