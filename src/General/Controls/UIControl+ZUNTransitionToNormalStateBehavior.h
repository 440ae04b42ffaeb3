#pragma once
#include <memory>

class UIControl;

// After every tap (touch up inside) the control shows its highlighted look
// once more on the next turn of the main queue and, on the turn after,
// cross-dissolves back to normal over 0.4 s. The handler holds the control
// weakly: a control released before the steps run is left alone. Main
// thread only.
// The control need not be owned by a shared pointer yet (constructors may
// call it): the handler reaches the control as the action's sender.
void zun_addTransitionToNormalStateBehavior(UIControl& control);
void zun_addTransitionToNormalStateBehavior(const std::shared_ptr<UIControl>& control);
