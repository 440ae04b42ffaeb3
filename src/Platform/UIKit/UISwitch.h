#pragma once
#include "Platform/UIKit/UIControl.h"

// An on/off control, 51 × 31 points. A tap toggles it and sends
// ValueChanged; setOn from code sends nothing.
class UISwitch : public UIControl {
public:
    UISwitch();
    explicit UISwitch(CGRect frame);

    bool isOn() const { return on_; }
    void setOn(bool on) { on_ = on; }
    void setOn(bool on, bool /*animated*/) { on_ = on; }
    const std::shared_ptr<UIColor>& onTintColor() const { return onTintColor_; }
    void setOnTintColor(std::shared_ptr<UIColor> color) { onTintColor_ = std::move(color); }

    CGSize sizeThatFits(CGSize) const override { return CGSizeMake(51, 31); }
    CGSize intrinsicContentSize() const override { return CGSizeMake(51, 31); }
    void endTrackingWithTouch(const std::shared_ptr<UITouch>& touch) override;

private:
    bool on_ = false;
    std::shared_ptr<UIColor> onTintColor_;
};
