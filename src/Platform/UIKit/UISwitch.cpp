#include "Platform/UIKit/UISwitch.h"

#include "Platform/UIKit/UITouch.h"

UISwitch::UISwitch() : UISwitch(CGRectZero) {}

UISwitch::UISwitch(CGRect frame) : UIControl(CGRectMake(frame.origin.x, frame.origin.y, 51, 31)) {}

void UISwitch::setOn(bool on) {
    if (on == on_) return;
    on_ = on;
    setNeedsDisplay();
}

void UISwitch::endTrackingWithTouch(const std::shared_ptr<UITouch>& touch) {
    auto keepAlive = self<UISwitch>();
    if (!CGRectContainsPoint(CGRectInset(bounds(), -kTouchSlop, -kTouchSlop), touch->locationInView(keepAlive))) return;
    setOn(!on_);
    sendActionsForControlEvents(UIControlEventValueChanged);
}
