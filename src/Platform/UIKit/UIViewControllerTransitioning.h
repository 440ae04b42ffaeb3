#pragma once
#include <functional>
#include <memory>
#include <string>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/NSObject.h"

class UIView;
class UIViewController;

inline constexpr const char* UITransitionContextFromViewControllerKey = "UITransitionContextFromViewControllerKey";
inline constexpr const char* UITransitionContextToViewControllerKey = "UITransitionContextToViewControllerKey";
inline constexpr const char* UITransitionContextFromViewKey = "UITransitionContextFromViewKey";
inline constexpr const char* UITransitionContextToViewKey = "UITransitionContextToViewKey";

// What an animator gets for one transition between two controllers.
class UIViewControllerContextTransitioning {
public:
    virtual ~UIViewControllerContextTransitioning() = default;
    // The view the transition happens in; the animator adds the incoming view.
    virtual std::shared_ptr<UIView> containerView() const = 0;
    // The From / To controller keys; null for other keys.
    virtual std::shared_ptr<UIViewController> viewControllerForKey(const std::string& key) const = 0;
    // The From / To view keys; null when that view does not take part (the
    // presenter's view under a presentation that keeps it on screen).
    virtual std::shared_ptr<UIView> viewForKey(const std::string& key) const = 0;
    virtual CGRect initialFrameForViewController(const std::shared_ptr<UIViewController>& controller) const = 0;
    virtual CGRect finalFrameForViewController(const std::shared_ptr<UIViewController>& controller) const = 0;
    // Ends the transition; only the first call counts.
    virtual void completeTransition(bool didComplete) = 0;
    virtual bool transitionWasCancelled() const = 0;
    virtual bool isAnimated() const = 0;
    virtual bool isInteractive() const = 0;
    // Interactive transitions report progress here.
    virtual void updateInteractiveTransition(double percentComplete) = 0;
    virtual void finishInteractiveTransition() = 0;
    virtual void cancelInteractiveTransition() = 0;
};

// Runs the animation of a transition.
// What a controller sees of a transition under way (its
// transitionCoordinator): animations to run alongside the transition's (in
// one view animation of the transition's duration, started when the
// transition starts, or at once when it already runs), completions run once
// it ended (after the owner's bookkeeping, before the caller's completion),
// and whether it was cancelled (an interactive pop let go of too early).
class UIViewControllerTransitionCoordinator {
public:
    using Block = std::function<void(const std::shared_ptr<UIViewControllerContextTransitioning>&)>;
    virtual ~UIViewControllerTransitionCoordinator() = default;
    // Answers false when the transition already ended (nothing is kept).
    virtual bool animateAlongsideTransition(Block animation, Block completion) = 0;
    // Called when the finger lets go of an interactive transition (at once
    // for one that is not interactive).
    virtual void notifyWhenInteractionEndsUsingBlock(Block handler) = 0;
    virtual bool isAnimated() const = 0;
    virtual bool isInteractive() const = 0;
    virtual bool isCancelled() const = 0;
    virtual double transitionDuration() const = 0;
    virtual std::shared_ptr<UIViewController> viewControllerForKey(const std::string& key) const = 0;
    virtual std::shared_ptr<UIView> containerView() const = 0;
};

class UIViewControllerAnimatedTransitioning {
public:
    virtual ~UIViewControllerAnimatedTransitioning() = default;
    virtual double transitionDuration(const std::shared_ptr<UIViewControllerContextTransitioning>& context) = 0;
    // Must end with context->completeTransition(...).
    virtual void animateTransition(const std::shared_ptr<UIViewControllerContextTransitioning>& context) = 0;
    // After the transition ended, with its outcome.
    virtual void animationEnded(bool transitionCompleted) { (void)transitionCompleted; }
};

// Drives a transition by hand (a gesture) instead of an animation.
class UIViewControllerInteractiveTransitioning {
public:
    virtual ~UIViewControllerInteractiveTransitioning() = default;
    virtual void startInteractiveTransition(const std::shared_ptr<UIViewControllerContextTransitioning>& context) = 0;
};

// Hands out the animators of a controller's presentation and dismissal.
// Null: the default transition.
class UIViewControllerTransitioningDelegate {
public:
    virtual ~UIViewControllerTransitioningDelegate() = default;
    virtual std::shared_ptr<UIViewControllerAnimatedTransitioning> animationControllerForPresentedController(
        const std::shared_ptr<UIViewController>& presented, const std::shared_ptr<UIViewController>& presenting,
        const std::shared_ptr<UIViewController>& source) {
        (void)presented, (void)presenting, (void)source;
        return nullptr;
    }
    virtual std::shared_ptr<UIViewControllerAnimatedTransitioning> animationControllerForDismissedController(
        const std::shared_ptr<UIViewController>& dismissed) {
        (void)dismissed;
        return nullptr;
    }
    // Asked only when an animator was given.
    virtual std::shared_ptr<UIViewControllerInteractiveTransitioning> interactionControllerForPresentation(
        const std::shared_ptr<UIViewControllerAnimatedTransitioning>& animator) {
        (void)animator;
        return nullptr;
    }
    virtual std::shared_ptr<UIViewControllerInteractiveTransitioning> interactionControllerForDismissal(
        const std::shared_ptr<UIViewControllerAnimatedTransitioning>& animator) {
        (void)animator;
        return nullptr;
    }
};
