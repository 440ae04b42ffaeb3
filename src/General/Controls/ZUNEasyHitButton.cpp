#include "General/Controls/ZUNEasyHitButton.h"

ZUNEasyHitButton::ZUNEasyHitButton() = default;

ZUNEasyHitButton::ZUNEasyHitButton(CGRect frame) : UIButton(frame) {}

bool ZUNEasyHitButton::pointInside(CGPoint point, const std::shared_ptr<UIEvent>& event) {
    const CGRect b = bounds();
    const CGRect area =
        CGRectMake(CGRectGetMidX(b) - minimumHitAreaSize_.width / 2, CGRectGetMidY(b) - minimumHitAreaSize_.height / 2,
                   minimumHitAreaSize_.width, minimumHitAreaSize_.height);
    if (CGRectContainsPoint(area, point)) return true;
    return UIButton::pointInside(point, event);
}
