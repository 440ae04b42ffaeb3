#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "Platform/UIKit/UIViewControllerTransitioning.h"

// The context of one controller transition (presentation, dismissal, push,
// pop) and the runner that drives an animator through it as UIKit does:
// transitionDuration, then animateTransition (or the interaction controller's
// startInteractiveTransition), and once the animator calls
// completeTransition: the owner's `ended` (state and appearance), the
// animator's animationEnded, then the owner's `finished` (user completion).
//
// It is also the transition's coordinator (attach hands it to the
// controllers taking part, and to the container view's controller, until the
// transition ends): animations added alongside run in one view animation of
// the transition's duration when it starts (at once when added later), their
// completions after the owner's `ended`.
class PlatformTransitionContext : public NSObject,
                                  public UIViewControllerContextTransitioning,
                                  public UIViewControllerTransitionCoordinator {
public:
    struct Setup {
        std::shared_ptr<UIViewController> from;
        std::shared_ptr<UIViewController> to;
        std::shared_ptr<UIView> fromView;  // null: not taking part
        std::shared_ptr<UIView> toView;
        std::shared_ptr<UIView> container;
        CGRect fromInitialFrame{};
        CGRect fromFinalFrame{};  // CGRectZero: unknown (off screen)
        CGRect toInitialFrame{};  // CGRectZero: unknown
        CGRect toFinalFrame{};
        bool animated = false;
        // completed = the transition took place (not cancelled).
        std::function<void(bool completed)> ended;
        std::function<void(bool completed)> finished;
    };

    explicit PlatformTransitionContext(Setup setup);

    // Makes the context the transitionCoordinator of the controllers taking
    // part (before their appearance calls).
    // The animator is asked for the duration when the coordinator is asked
    // for it, else when the transition runs.
    static void attach(const std::shared_ptr<PlatformTransitionContext>& context,
                       const std::shared_ptr<UIViewControllerAnimatedTransitioning>& animator);
    // Runs the transition; interactor may be null.
    static void run(const std::shared_ptr<PlatformTransitionContext>& context,
                    const std::shared_ptr<UIViewControllerAnimatedTransitioning>& animator,
                    const std::shared_ptr<UIViewControllerInteractiveTransitioning>& interactor);

    std::shared_ptr<UIView> containerView() const override { return setup_.container; }
    std::shared_ptr<UIViewController> viewControllerForKey(const std::string& key) const override;
    std::shared_ptr<UIView> viewForKey(const std::string& key) const override;
    CGRect initialFrameForViewController(const std::shared_ptr<UIViewController>& controller) const override;
    CGRect finalFrameForViewController(const std::shared_ptr<UIViewController>& controller) const override;
    void completeTransition(bool didComplete) override;
    bool transitionWasCancelled() const override { return cancelled_; }
    bool isAnimated() const override { return setup_.animated; }
    bool isInteractive() const override { return interactive_; }
    void updateInteractiveTransition(double percentComplete) override { percentComplete_ = percentComplete; }
    void finishInteractiveTransition() override {
        interactive_ = false;
        interactionEnded();
    }
    void cancelInteractiveTransition() override {
        interactive_ = false;
        cancelled_ = true;
        interactionEnded();
    }

    // The coordinator.
    bool animateAlongsideTransition(Block animation, Block completion) override;
    void notifyWhenInteractionEndsUsingBlock(Block handler) override;
    bool isCancelled() const override { return cancelled_; }
    double transitionDuration() const override;

    double percentComplete() const { return percentComplete_; }
    bool isCompleted() const { return completed_; }

private:
    void interactionEnded();
    void runAlongside(const std::vector<Block>& animations);
    void detach();

    Setup setup_;
    mutable double duration_ = 0;
    mutable bool durationKnown_ = false;
    bool started_ = false;
    std::vector<Block> alongsideAnimations_;
    std::vector<Block> alongsideCompletions_;
    std::vector<Block> interactionEndHandlers_;
    std::shared_ptr<UIViewControllerAnimatedTransitioning> animator_;
    bool interactive_ = false;
    bool cancelled_ = false;
    bool completed_ = false;
    double percentComplete_ = 0;
};

// The platform's own transitions: a slide of the incoming view (up for a
// presentation, from the right for a push) or of the outgoing one (down for a
// dismissal, to the right for a pop); not animated: views put in place at once.
class PlatformDefaultTransitionAnimator : public NSObject, public UIViewControllerAnimatedTransitioning {
public:
    enum class Kind { present, dismiss, push, pop };
    static constexpr double presentDuration = 0.3;
    static constexpr double pushDuration = 0.35;

    explicit PlatformDefaultTransitionAnimator(Kind kind) : kind_(kind) {}
    double transitionDuration(const std::shared_ptr<UIViewControllerContextTransitioning>& context) override;
    void animateTransition(const std::shared_ptr<UIViewControllerContextTransitioning>& context) override;

private:
    Kind kind_;
};
