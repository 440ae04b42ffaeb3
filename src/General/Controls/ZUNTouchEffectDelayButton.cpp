#include "General/Controls/ZUNTouchEffectDelayButton.h"

#include "General/Controls/UIControl+ZUNTransitionToNormalStateBehavior.h"

ZUNTouchEffectDelayButton::ZUNTouchEffectDelayButton() {
    zun_addTransitionToNormalStateBehavior(*this);
}

ZUNTouchEffectDelayButton::ZUNTouchEffectDelayButton(CGRect frame) : UIButton(frame) {
    zun_addTransitionToNormalStateBehavior(*this);
}
