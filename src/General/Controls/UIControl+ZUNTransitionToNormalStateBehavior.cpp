#include "General/Controls/UIControl+ZUNTransitionToNormalStateBehavior.h"

#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIControl.h"

namespace {

constexpr double kTransitionToNormalDuration = 0.4;

void transitionToNormalAfterTap(const std::weak_ptr<UIControl>& weakControl) {
    dispatch_async(dispatch_get_main_queue(), [weakControl] {
        auto control = weakControl.lock();
        if (!control) return;
        control->setHighlighted(true);
        dispatch_async(dispatch_get_main_queue(), [weakControl] {
            auto later = weakControl.lock();
            if (!later) return;
            const std::weak_ptr<UIControl> target = later;
            UIView::transitionWithView(later, kTransitionToNormalDuration,
                                       UIViewAnimationOptionTransitionCrossDissolve |
                                           UIViewAnimationOptionAllowUserInteraction |
                                           UIViewAnimationOptionBeginFromCurrentState,
                                       bindWeak(target, &UIControl::setHighlighted, false), nullptr);
        });
    });
}

}  // namespace

void zun_addTransitionToNormalStateBehavior(UIControl& control) {
    ZUN_ASSERT_MAIN_THREAD();
    control.addTarget(
        nullptr,
        [](const std::shared_ptr<UIControl>& sender) { transitionToNormalAfterTap(std::weak_ptr<UIControl>(sender)); },
        UIControlEventTouchUpInside, "zun_transitionToNormalState");
}

void zun_addTransitionToNormalStateBehavior(const std::shared_ptr<UIControl>& control) {
    if (control) zun_addTransitionToNormalStateBehavior(*control);
}
