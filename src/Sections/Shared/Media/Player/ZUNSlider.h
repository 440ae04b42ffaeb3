#pragma once

#include "Platform/UIKit/UISlider.h"

// A slider whose thumb is its bounds inset by 20 points on every side,
// whatever the track and value. The player's own progress slider is a plain
// UISlider; this one is for screens that want the wide thumb. Main thread.
class ZUNSlider : public UISlider {
public:
    using UISlider::UISlider;
    CGRect thumbRectForBounds(CGRect bounds, CGRect trackRect, float value) const override;
};
