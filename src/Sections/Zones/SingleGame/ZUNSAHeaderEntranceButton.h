#pragma once
#include <memory>

#include "Platform/QuartzCore/CAAnimation.h"
#include "Platform/UIKit/UIButton.h"

class UIImageView;

// An entrance button of a zone's arc: content filling the button both ways,
// its layer rasterised at the screen's scale, and two images framed at the
// button's bounds when it is made, both hidden at first: the pressed layer
// ("btn_pressed_layer") and above it the red dot ("ic_newdot").
//
// startScaleAnimation shows the pressed layer, hides the red dot and pulses
// the pressed layer's bounds (group under "scale", 0.8 s, autoreversing, 1.5
// repeats); when that group ends finished, the pressed layer hides and the
// red dot shows. stopScaleAnimation removes the pulse and leaves both images
// as they are. A running pulse holds the button (the group's delegate).
// Main thread only.
class ZUNSAHeaderEntranceButton : public UIButton, public CAAnimationDelegate {
public:
    static constexpr const char* kScaleAnimationKey = "scale";

    ZUNSAHeaderEntranceButton();
    explicit ZUNSAHeaderEntranceButton(CGRect frame);

    const std::shared_ptr<UIImageView>& animationImageView() const { return animationImageView_; }
    const std::shared_ptr<UIImageView>& redTipImageView() const { return redTipImageView_; }

    void startScaleAnimation();
    void stopScaleAnimation();
    void setRedTipHidden(bool hidden);

    void animationDidStop(const std::shared_ptr<CAAnimation>& anim, bool finished) override;

private:
    void setup();

    std::shared_ptr<UIImageView> animationImageView_;
    std::shared_ptr<UIImageView> redTipImageView_;
};
