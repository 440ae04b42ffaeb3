#pragma once
#include "Platform/UIKit/UIButton.h"

// A button that, after every tap, turns highlighted on the next main-queue
// turn and cross-fades back to normal (the transition-to-normal behaviour,
// added once when the button is made).
class ZUNTouchEffectDelayButton : public UIButton {
public:
    ZUNTouchEffectDelayButton();
    explicit ZUNTouchEffectDelayButton(CGRect frame);
};
