#pragma once

#include "Platform/Foundation/NSObject.h"
#include "Platform/UIKit/UIViewControllerTransitioning.h"

// The page selector's transition: no animation at all. Presenting adds the
// selector's view over the pages, which stay where they are; dismissing
// removes it. Both complete at once.
class ZUNJumpBackNavigationDummyTransition : public NSObject,
                                             public UIViewControllerTransitioningDelegate,
                                             public UIViewControllerAnimatedTransitioning {
public:
    bool presenting() const { return presenting_; }

    std::shared_ptr<UIViewControllerAnimatedTransitioning> animationControllerForPresentedController(
        const std::shared_ptr<UIViewController>& presented, const std::shared_ptr<UIViewController>& presenting,
        const std::shared_ptr<UIViewController>& source) override;
    std::shared_ptr<UIViewControllerAnimatedTransitioning> animationControllerForDismissedController(
        const std::shared_ptr<UIViewController>& dismissed) override;
    double transitionDuration(const std::shared_ptr<UIViewControllerContextTransitioning>& context) override;
    void animateTransition(const std::shared_ptr<UIViewControllerContextTransitioning>& context) override;

private:
    bool presenting_ = false;
};
