#pragma once

#include <functional>
#include <memory>

#include "Platform/Foundation/NSObject.h"
#include "Platform/UIKit/UIViewControllerTransitioning.h"

class UIColor;
class UIView;
class UIViewController;
class UIVisualEffectView;

// Presents a screen over the current one, which stays in place behind a dark
// blur, fading the screen in; dismissing fades it out and lifts the blur.
// Before system version 8.0 a dark translucent layer stands in for the blur;
// on 8.x the blur is there at once; from 9.0 the blur itself comes and goes
// (first phase blur in / screen out, second phase screen in / blur out).
// Main thread.
class ZUNBlurTransitionDelegate : public NSObject,
                                  public UIViewControllerTransitioningDelegate,
                                  public UIViewControllerAnimatedTransitioning {
public:
    ZUNBlurTransitionDelegate();

    bool forwarding = true;
    double duration1 = 0.25;
    double duration2 = 0.25;
    std::shared_ptr<UIColor> maskColor;
    const std::shared_ptr<UIView>& backgroundView() const { return backgroundView_; }
    const std::shared_ptr<UIVisualEffectView>& backgroundVisualEffectView() const {
        return backgroundVisualEffectView_;
    }
    double duration() const { return duration1 + duration2; }

    std::shared_ptr<UIViewControllerAnimatedTransitioning> animationControllerForPresentedController(
        const std::shared_ptr<UIViewController>& presented, const std::shared_ptr<UIViewController>& presenting,
        const std::shared_ptr<UIViewController>& source) override;
    std::shared_ptr<UIViewControllerAnimatedTransitioning> animationControllerForDismissedController(
        const std::shared_ptr<UIViewController>& dismissed) override;
    double transitionDuration(const std::shared_ptr<UIViewControllerContextTransitioning>& context) override;
    void animateTransition(const std::shared_ptr<UIViewControllerContextTransitioning>& context) override;

    void animationFor7(const std::shared_ptr<UIViewControllerContextTransitioning>& context);
    void animationFor8(const std::shared_ptr<UIViewControllerContextTransitioning>& context);
    void animationFor9(const std::shared_ptr<UIViewControllerContextTransitioning>& context);

private:
    std::shared_ptr<UIView> backgroundView_;
    std::shared_ptr<UIVisualEffectView> backgroundVisualEffectView_;
};

// On the controller to be presented: its own delegate (kept with it), the
// custom presentation style and a clear background (this loads its view).
void zun_setupBlurTransition(UIViewController& controller);
// Back to the full-screen style, no transitioning delegate, delegate dropped.
void zun_resetBlurTransition(UIViewController& controller);
std::shared_ptr<ZUNBlurTransitionDelegate> zun_blurTransitionDelegate(UIViewController& controller);
// Sets the blur transition up on controller and presents it from presenter.
void zun_presentViewControllerWithBlurTransition(UIViewController& presenter,
                                                 const std::shared_ptr<UIViewController>& controller, bool animated,
                                                 std::function<void()> completion);
