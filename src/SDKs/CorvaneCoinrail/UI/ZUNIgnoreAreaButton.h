#pragma once
#include "Platform/UIKit/UIButton.h"

// A button that lets touches inside ignoreArea (its own coordinates; empty by
// default, so a plain button) pass as if it were not there.
class ZUNIgnoreAreaButton : public UIButton {
public:
    using UIButton::UIButton;

    CGRect ignoreArea() const { return ignoreArea_; }
    void setIgnoreArea(CGRect area) { ignoreArea_ = area; }

    bool pointInside(CGPoint point, const std::shared_ptr<UIEvent>& event) override;

private:
    CGRect ignoreArea_ = CGRectZero;
};
