#pragma once
#include "Platform/UIKit/UIControl.h"

// An on/off control, 51 × 31 points. A tap toggles it and sends
// ValueChanged; setOn from code sends nothing. Drawn as the device's: a pill,
// white with a light grey edge when off, filled with the on tint (the
// device's green without one) when on, the white knob at the side of the
// state.
class UISwitch : public UIControl {
public:
    UISwitch();
    explicit UISwitch(CGRect frame);

    bool isOn() const { return on_; }
    void setOn(bool on);
    void setOn(bool on, bool /*animated*/) { setOn(on); }
    const std::shared_ptr<UIColor>& onTintColor() const { return onTintColor_; }
    void setOnTintColor(std::shared_ptr<UIColor> color) { onTintColor_ = std::move(color); }

    CGSize sizeThatFits(CGSize) const override { return CGSizeMake(51, 31); }
    CGSize intrinsicContentSize() const override { return CGSizeMake(51, 31); }
    void endTrackingWithTouch(const std::shared_ptr<UITouch>& touch) override;
    void drawRect(CGRect rect) override;

private:
    bool on_ = false;
    std::shared_ptr<UIColor> onTintColor_;
};
