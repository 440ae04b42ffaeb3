#pragma once
#include "Platform/UIKit/UIButton.h"

// A button whose image fills its bounds less imageEdgeSpace on every side,
// scaled to fit; clear background. Setting imageEdgeSpace does not by itself
// lay the button out again.
class ZUNScaleImageButton : public UIButton {
public:
    ZUNScaleImageButton();
    explicit ZUNScaleImageButton(CGRect frame);

    double imageEdgeSpace() const { return imageEdgeSpace_; }
    void setImageEdgeSpace(double space) { imageEdgeSpace_ = space; }

    void layoutSubviews() override;

private:
    void setup();
    double imageEdgeSpace_ = 0;
};
