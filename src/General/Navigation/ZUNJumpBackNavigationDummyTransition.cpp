#include "General/Navigation/ZUNJumpBackNavigationDummyTransition.h"

#include "Platform/UIKit/UIView.h"
#include "Platform/UIKit/UIViewController.h"

std::shared_ptr<UIViewControllerAnimatedTransitioning>
ZUNJumpBackNavigationDummyTransition::animationControllerForPresentedController(
    const std::shared_ptr<UIViewController>&, const std::shared_ptr<UIViewController>&,
    const std::shared_ptr<UIViewController>&) {
    presenting_ = true;
    return self<ZUNJumpBackNavigationDummyTransition>();
}

std::shared_ptr<UIViewControllerAnimatedTransitioning>
ZUNJumpBackNavigationDummyTransition::animationControllerForDismissedController(
    const std::shared_ptr<UIViewController>&) {
    presenting_ = false;
    return self<ZUNJumpBackNavigationDummyTransition>();
}

double ZUNJumpBackNavigationDummyTransition::transitionDuration(
    const std::shared_ptr<UIViewControllerContextTransitioning>&) {
    return 0;
}

void ZUNJumpBackNavigationDummyTransition::animateTransition(
    const std::shared_ptr<UIViewControllerContextTransitioning>& context) {
    if (presenting_) {
        auto to = context->viewControllerForKey(UITransitionContextToViewControllerKey);
        if (to) context->containerView()->addSubview(to->view());
    } else {
        auto from = context->viewControllerForKey(UITransitionContextFromViewControllerKey);
        if (from && from->isViewLoaded()) from->view()->removeFromSuperview();
    }
    context->completeTransition(true);
}
