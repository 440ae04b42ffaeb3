#pragma once
#include "Platform/UIKit/UIButton.h"

// A button that lets touches through inside ignoreArea (its own
// coordinates; empty by default), so they reach the view below.
class ZUNIgnoreAreaWithU9Button : public UIButton {
public:
    ZUNIgnoreAreaWithU9Button() = default;
    explicit ZUNIgnoreAreaWithU9Button(CGRect frame) : UIButton(frame) {}

    CGRect ignoreArea() const { return ignoreArea_; }
    void setIgnoreArea(CGRect area) { ignoreArea_ = area; }

    bool pointInside(CGPoint point, const std::shared_ptr<UIEvent>& event) override;

private:
    CGRect ignoreArea_ = CGRectZero;
};
