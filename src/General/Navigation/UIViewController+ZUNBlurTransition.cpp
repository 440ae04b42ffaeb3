#include "General/Navigation/UIViewController+ZUNBlurTransition.h"

#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/NSComparisonResult.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/UIKit/UIView.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIVisualEffectView.h"

namespace {

const char kBlurTransitionDelegateKey = 0;

// Ends the transition as UIKit expects: complete unless it was cancelled.
void blurTransitionComplete(const std::shared_ptr<UIViewControllerContextTransitioning>& context) {
    context->completeTransition(!context->transitionWasCancelled());
}

// The view to fill the effect view's content with the tint.
std::shared_ptr<UIView> blurTransitionTint(const std::shared_ptr<UIVisualEffectView>& effectView,
                                           const std::shared_ptr<UIColor>& color, CGFloat alpha) {
    auto tint = std::make_shared<UIView>(effectView->contentView()->bounds());
    tint->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    tint->setBackgroundColor(color);
    tint->setAlpha(alpha);
    effectView->contentView()->addSubview(tint);
    return tint;
}

}  // namespace

ZUNBlurTransitionDelegate::ZUNBlurTransitionDelegate() : maskColor(UIColor::colorWithWhite(0, 0.2)) {}

std::shared_ptr<UIViewControllerAnimatedTransitioning>
ZUNBlurTransitionDelegate::animationControllerForPresentedController(const std::shared_ptr<UIViewController>&,
                                                                     const std::shared_ptr<UIViewController>&,
                                                                     const std::shared_ptr<UIViewController>&) {
    forwarding = true;
    return self<ZUNBlurTransitionDelegate>();
}

std::shared_ptr<UIViewControllerAnimatedTransitioning>
ZUNBlurTransitionDelegate::animationControllerForDismissedController(const std::shared_ptr<UIViewController>&) {
    forwarding = false;
    return self<ZUNBlurTransitionDelegate>();
}

double ZUNBlurTransitionDelegate::transitionDuration(const std::shared_ptr<UIViewControllerContextTransitioning>&) {
    return duration();
}

void ZUNBlurTransitionDelegate::animateTransition(
    const std::shared_ptr<UIViewControllerContextTransitioning>& context) {
    if (PlatformDevice::compareSystemVersion("8.0") == NSOrderedAscending)
        animationFor7(context);
    else if (PlatformDevice::compareSystemVersion("9.0") == NSOrderedAscending)
        animationFor8(context);
    else
        animationFor9(context);
}

void ZUNBlurTransitionDelegate::animationFor7(const std::shared_ptr<UIViewControllerContextTransitioning>& context) {
    auto container = context->containerView();
    auto from = context->viewControllerForKey(UITransitionContextFromViewControllerKey);
    auto to = context->viewControllerForKey(UITransitionContextToViewControllerKey);
    if (forwarding) {
        backgroundView_ = std::make_shared<UIView>(container->bounds());
        backgroundView_->setBackgroundColor(UIColor::colorWithWhite(0, 0.88));
        if (from && from->isViewLoaded() && from->view()->superview() == container)
            container->insertSubviewAboveSubview(backgroundView_, from->view());
        else
            container->addSubview(backgroundView_);
        auto toView = to->view();
        container->addSubview(toView);
        backgroundView_->setAlpha(0);
        toView->setAlpha(0);
        auto background = backgroundView_;
        UIView::animateWithDuration(
            duration(),
            [background, toView] {
                background->setAlpha(1);
                toView->setAlpha(1);
            },
            [context](bool) { blurTransitionComplete(context); });
        return;
    }
    auto background = backgroundView_;
    auto fromView = from->view();
    UIView::animateWithDuration(
        duration(),
        [background, fromView] {
            if (background) background->setAlpha(0);
            fromView->setAlpha(0);
        },
        [context, background, fromView](bool) {
            if (background) background->removeFromSuperview();
            fromView->removeFromSuperview();
            blurTransitionComplete(context);
        });
}

void ZUNBlurTransitionDelegate::animationFor8(const std::shared_ptr<UIViewControllerContextTransitioning>& context) {
    auto container = context->containerView();
    if (forwarding) {
        auto to = context->viewControllerForKey(UITransitionContextToViewControllerKey);
        backgroundVisualEffectView_ =
            std::make_shared<UIVisualEffectView>(UIBlurEffect::effectWithStyle(UIBlurEffectStyle::Dark));
        backgroundVisualEffectView_->setFrame(container->bounds());
        blurTransitionTint(backgroundVisualEffectView_, maskColor, 1);
        container->addSubview(backgroundVisualEffectView_);
        auto toView = to->view();
        container->addSubview(toView);
        toView->setAlpha(0);
        UIView::animateWithDuration(
            duration(), [toView] { toView->setAlpha(1); }, [context](bool) { blurTransitionComplete(context); });
        return;
    }
    auto fromView = context->viewControllerForKey(UITransitionContextFromViewControllerKey)->view();
    auto effectView = backgroundVisualEffectView_;
    UIView::animateWithDuration(
        duration(), [fromView] { fromView->setAlpha(0); },
        [context, effectView, fromView](bool) {
            if (effectView) effectView->removeFromSuperview();
            fromView->removeFromSuperview();
            blurTransitionComplete(context);
        });
}

void ZUNBlurTransitionDelegate::animationFor9(const std::shared_ptr<UIViewControllerContextTransitioning>& context) {
    auto container = context->containerView();
    const double phase2 = duration2;
    if (forwarding) {
        auto to = context->viewControllerForKey(UITransitionContextToViewControllerKey);
        backgroundVisualEffectView_ = std::make_shared<UIVisualEffectView>(nullptr);
        backgroundVisualEffectView_->setFrame(container->bounds());
        auto tint = blurTransitionTint(backgroundVisualEffectView_, maskColor, 0);
        container->addSubview(backgroundVisualEffectView_);
        auto toView = to->view();
        container->addSubview(toView);
        toView->setAlpha(0);
        auto effectView = backgroundVisualEffectView_;
        UIView::animateWithDuration(
            duration1,
            [effectView, tint] {
                effectView->setEffect(UIBlurEffect::effectWithStyle(UIBlurEffectStyle::Dark));
                tint->setAlpha(1);
            },
            [context, toView, phase2](bool) {
                UIView::animateWithDuration(
                    phase2, [toView] { toView->setAlpha(1); }, [context](bool) { blurTransitionComplete(context); });
            });
        return;
    }
    auto fromView = context->viewControllerForKey(UITransitionContextFromViewControllerKey)->view();
    auto effectView = backgroundVisualEffectView_;
    UIView::animateWithDuration(
        duration1, [fromView] { fromView->setAlpha(0); },
        [context, effectView, fromView, phase2](bool) {
            UIView::animateWithDuration(
                phase2,
                [effectView] {
                    if (effectView) effectView->setEffect(nullptr);
                },
                [context, effectView, fromView](bool) {
                    if (effectView) effectView->removeFromSuperview();
                    fromView->removeFromSuperview();
                    blurTransitionComplete(context);
                });
        });
}

std::shared_ptr<ZUNBlurTransitionDelegate> zun_blurTransitionDelegate(UIViewController& controller) {
    auto* stored = controller.associatedValue<std::shared_ptr<ZUNBlurTransitionDelegate>>(&kBlurTransitionDelegateKey);
    return stored ? *stored : nullptr;
}

void zun_setupBlurTransition(UIViewController& controller) {
    auto delegate = zun_blurTransitionDelegate(controller);
    if (!delegate) {
        delegate = std::make_shared<ZUNBlurTransitionDelegate>();
        controller.setAssociatedObject(&kBlurTransitionDelegateKey, delegate);
    }
    controller.setModalPresentationStyle(UIModalPresentationCustom);
    controller.setTransitioningDelegate(delegate);
    controller.view()->setBackgroundColor(UIColor::clearColor());
}

void zun_resetBlurTransition(UIViewController& controller) {
    controller.setModalPresentationStyle(UIModalPresentationFullScreen);
    controller.setTransitioningDelegate(nullptr);
    controller.setAssociatedObject(&kBlurTransitionDelegateKey, {});
}

void zun_presentViewControllerWithBlurTransition(UIViewController& presenter,
                                                 const std::shared_ptr<UIViewController>& controller, bool animated,
                                                 std::function<void()> completion) {
    if (!controller) return;
    zun_setupBlurTransition(*controller);
    presenter.presentViewController(controller, animated, std::move(completion));
}
