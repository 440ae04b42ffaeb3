#include "Platform/UIKit/PlatformTransitionContext.h"

#include "Platform/UIKit/PlatformUIKitLog.h"
#include "Platform/UIKit/UIView.h"
#include "Platform/UIKit/UIViewController.h"

PlatformTransitionContext::PlatformTransitionContext(Setup setup) : setup_(std::move(setup)) {}

void PlatformTransitionContext::run(const std::shared_ptr<PlatformTransitionContext>& context,
                                    const std::shared_ptr<UIViewControllerAnimatedTransitioning>& animator,
                                    const std::shared_ptr<UIViewControllerInteractiveTransitioning>& interactor) {
    context->animator_ = animator;
    context->interactive_ = interactor != nullptr;
    if (!context->durationKnown_) context->duration_ = animator->transitionDuration(context);
    context->durationKnown_ = true;
    context->started_ = true;
    context->runAlongside(context->alongsideAnimations_);
    context->alongsideAnimations_.clear();
    if (interactor) {
        interactor->startInteractiveTransition(context);
    } else {
        animator->animateTransition(context);
    }
}

std::shared_ptr<UIViewController> PlatformTransitionContext::viewControllerForKey(const std::string& key) const {
    if (key == UITransitionContextFromViewControllerKey) return setup_.from;
    if (key == UITransitionContextToViewControllerKey) return setup_.to;
    return nullptr;
}

std::shared_ptr<UIView> PlatformTransitionContext::viewForKey(const std::string& key) const {
    if (key == UITransitionContextFromViewKey) return setup_.fromView;
    if (key == UITransitionContextToViewKey) return setup_.toView;
    return nullptr;
}

CGRect PlatformTransitionContext::initialFrameForViewController(
    const std::shared_ptr<UIViewController>& controller) const {
    if (controller && controller == setup_.from) return setup_.fromInitialFrame;
    if (controller && controller == setup_.to) return setup_.toInitialFrame;
    return CGRectZero;
}

CGRect PlatformTransitionContext::finalFrameForViewController(
    const std::shared_ptr<UIViewController>& controller) const {
    if (controller && controller == setup_.from) return setup_.fromFinalFrame;
    if (controller && controller == setup_.to) return setup_.toFinalFrame;
    return CGRectZero;
}

void PlatformTransitionContext::completeTransition(bool didComplete) {
    if (completed_) {
        platformUIKitLog("completeTransition called again for a finished transition; ignored");
        return;
    }
    completed_ = true;
    if (!didComplete) cancelled_ = true;
    const bool completed = !cancelled_;
    auto keep = self<PlatformTransitionContext>();
    if (setup_.ended) setup_.ended(completed);
    detach();
    auto completions = std::move(alongsideCompletions_);
    alongsideCompletions_.clear();
    for (const auto& completion : completions)
        if (completion) completion(keep);
    if (animator_) animator_->animationEnded(completed);
    if (setup_.finished) setup_.finished(completed);
    animator_.reset();
}

void PlatformTransitionContext::attach(const std::shared_ptr<PlatformTransitionContext>& context,
                                       const std::shared_ptr<UIViewControllerAnimatedTransitioning>& animator) {
    context->animator_ = animator;
    std::shared_ptr<UIViewControllerTransitionCoordinator> coordinator = context;
    const auto& setup = context->setup_;
    if (setup.from) setup.from->platformSetTransitionCoordinator(coordinator);
    if (setup.to) setup.to->platformSetTransitionCoordinator(coordinator);
    if (setup.container)
        if (auto owner = setup.container->owningViewController()) owner->platformSetTransitionCoordinator(coordinator);
}

void PlatformTransitionContext::detach() {
    auto mine = [this](const std::shared_ptr<UIViewController>& c) {
        if (c && c->transitionCoordinator().get() == static_cast<UIViewControllerTransitionCoordinator*>(this))
            c->platformSetTransitionCoordinator(nullptr);
    };
    mine(setup_.from);
    mine(setup_.to);
    if (setup_.container) mine(setup_.container->owningViewController());
}

void PlatformTransitionContext::runAlongside(const std::vector<Block>& animations) {
    if (animations.empty()) return;
    auto keep = self<PlatformTransitionContext>();
    auto body = [&animations, &keep] {
        for (const auto& animation : animations)
            if (animation) animation(keep);
    };
    if (setup_.animated && duration_ > 0) {
        UIView::animateWithDuration(duration_, 0, UIViewAnimationOptionCurveEaseInOut, body, nullptr);
    } else {
        body();
    }
}

double PlatformTransitionContext::transitionDuration() const {
    if (!durationKnown_ && animator_) {
        auto me = std::const_pointer_cast<PlatformTransitionContext>(self<PlatformTransitionContext>());
        duration_ = animator_->transitionDuration(me);
        durationKnown_ = true;
    }
    return duration_;
}

bool PlatformTransitionContext::animateAlongsideTransition(Block animation, Block completion) {
    if (completed_) return false;
    if (started_) {
        runAlongside({animation});
    } else {
        alongsideAnimations_.push_back(std::move(animation));
    }
    alongsideCompletions_.push_back(std::move(completion));
    return true;
}

void PlatformTransitionContext::notifyWhenInteractionEndsUsingBlock(Block handler) {
    if (!handler) return;
    if (started_ && !interactive_) {
        handler(self<PlatformTransitionContext>());
        return;
    }
    interactionEndHandlers_.push_back(std::move(handler));
}

void PlatformTransitionContext::interactionEnded() {
    auto handlers = std::move(interactionEndHandlers_);
    interactionEndHandlers_.clear();
    auto keep = self<PlatformTransitionContext>();
    for (const auto& handler : handlers) handler(keep);
}

double PlatformDefaultTransitionAnimator::transitionDuration(
    const std::shared_ptr<UIViewControllerContextTransitioning>& context) {
    if (!context->isAnimated()) return 0;
    return kind_ == Kind::present || kind_ == Kind::dismiss ? presentDuration : pushDuration;
}

void PlatformDefaultTransitionAnimator::animateTransition(
    const std::shared_ptr<UIViewControllerContextTransitioning>& context) {
    auto container = context->containerView();
    auto from = context->viewControllerForKey(UITransitionContextFromViewControllerKey);
    auto to = context->viewControllerForKey(UITransitionContextToViewControllerKey);
    auto fromView = context->viewForKey(UITransitionContextFromViewKey);
    auto toView = context->viewForKey(UITransitionContextToViewKey);
    const CGRect bounds = container->bounds();
    const CGRect toFinal = context->finalFrameForViewController(to);
    const CGRect fromInitial = context->initialFrameForViewController(from);
    const bool appearingOnTop = kind_ == Kind::present || kind_ == Kind::push;

    if (toView) {
        if (appearingOnTop || !fromView || fromView->superview() != container) {
            container->addSubview(toView);
        } else {
            container->insertSubviewBelowSubview(toView, fromView);
        }
    }
    if (!context->isAnimated()) {
        if (toView) toView->setFrame(toFinal);
        context->completeTransition(!context->transitionWasCancelled());
        return;
    }

    CGRect toStart = toFinal;
    CGRect fromEnd = fromInitial;
    switch (kind_) {
        case Kind::present:
            toStart.origin.y += bounds.size.height;
            break;
        case Kind::dismiss:
            fromEnd.origin.y += bounds.size.height;
            break;
        case Kind::push:
            toStart.origin.x += bounds.size.width;
            fromEnd.origin.x -= bounds.size.width * 0.3;
            break;
        case Kind::pop:
            toStart.origin.x -= bounds.size.width * 0.3;
            fromEnd.origin.x += bounds.size.width;
            break;
    }
    if (toView) toView->setFrame(toStart);
    UIView::animateWithDuration(
        transitionDuration(context), 0, UIViewAnimationOptionCurveEaseInOut,
        [&] {
            if (toView) toView->setFrame(toFinal);
            if (fromView) fromView->setFrame(fromEnd);
        },
        [context](bool) { context->completeTransition(!context->transitionWasCancelled()); });
}
