#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ControllerTestSupport.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIViewControllerTransitioning.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"

namespace {

// Adds the incoming view (presenting) or takes the outgoing one away
// (dismissing), over `duration` on the clock, logging what UIKit asks of it
// and what the context tells it.
class LoggingAnimator : public NSObject, public UIViewControllerAnimatedTransitioning {
public:
    LoggingAnimator(std::shared_ptr<Log> log, bool presenting, double duration, bool completes = true)
        : log_(std::move(log)), presenting_(presenting), duration_(duration), completes_(completes) {}

    double transitionDuration(const std::shared_ptr<UIViewControllerContextTransitioning>&) override {
        log_->push_back("animator.transitionDuration");
        return duration_;
    }
    void animateTransition(const std::shared_ptr<UIViewControllerContextTransitioning>& context) override {
        log_->push_back("animator.animateTransition");
        seenContext = context;
        auto container = context->containerView();
        auto from = context->viewControllerForKey(UITransitionContextFromViewControllerKey);
        auto to = context->viewControllerForKey(UITransitionContextToViewControllerKey);
        fromName = nameOf(from);
        toName = nameOf(to);
        fromViewGiven = context->viewForKey(UITransitionContextFromViewKey) != nullptr;
        toViewGiven = context->viewForKey(UITransitionContextToViewKey) != nullptr;
        animated = context->isAnimated();
        interactive = context->isInteractive();
        if (presenting_) {
            auto toView = context->viewForKey(UITransitionContextToViewKey);
            toView->setFrame(context->finalFrameForViewController(to));
            container->addSubview(toView);
            toView->setAlpha(0);
        }
        auto fromView = context->viewForKey(UITransitionContextFromViewKey);
        bool presenting = presenting_;
        bool completes = completes_;
        UIView::animateWithDuration(
            duration_, 0, 0,
            [&] {
                if (presenting)
                    context->viewForKey(UITransitionContextToViewKey)->setAlpha(1);
                else if (fromView)
                    fromView->setAlpha(0);
            },
            [context, fromView, presenting, completes](bool) {
                if (!presenting && fromView && completes) fromView->removeFromSuperview();
                context->completeTransition(completes && !context->transitionWasCancelled());
            });
    }
    void animationEnded(bool completed) override {
        log_->push_back(std::string("animator.animationEnded ") + (completed ? "YES" : "NO"));
    }

    std::shared_ptr<UIViewControllerContextTransitioning> seenContext;
    std::string fromName, toName;
    bool fromViewGiven = false, toViewGiven = false, animated = false, interactive = true;

private:
    static std::string nameOf(const std::shared_ptr<UIViewController>& c) {
        auto logging = std::dynamic_pointer_cast<LoggingController>(c);
        return logging ? logging->name() : "?";
    }
    std::shared_ptr<Log> log_;
    bool presenting_;
    double duration_;
    bool completes_;
};

class TransitioningDelegate : public NSObject, public UIViewControllerTransitioningDelegate {
public:
    std::shared_ptr<UIViewControllerAnimatedTransitioning> animationControllerForPresentedController(
        const std::shared_ptr<UIViewController>&, const std::shared_ptr<UIViewController>&,
        const std::shared_ptr<UIViewController>&) override {
        return presenting;
    }
    std::shared_ptr<UIViewControllerAnimatedTransitioning> animationControllerForDismissedController(
        const std::shared_ptr<UIViewController>&) override {
        return dismissing;
    }
    std::shared_ptr<LoggingAnimator> presenting, dismissing;
};

class ControllerTransition : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        a = std::make_shared<LoggingController>("A", log);
        b = std::make_shared<LoggingController>("B", log);
        b->view();
        window->setRootViewController(a);
        window->makeKeyAndVisible();
        runUntilIdle();
        log->clear();
    }
    void dropLayoutCalls() {
        std::erase_if(*log, [](const std::string& e) { return e.find("LayoutSubviews") != std::string::npos; });
    }

    std::shared_ptr<Log> log = std::make_shared<Log>();
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>();
    std::shared_ptr<LoggingController> a, b;
    std::shared_ptr<TransitioningDelegate> delegate = std::make_shared<TransitioningDelegate>();
};

TEST_F(ControllerTransition, CustomPresentationRunsTheAnimatorAsUIKitDoes) {
    delegate->presenting = std::make_shared<LoggingAnimator>(log, true, 0.5);
    b->setModalPresentationStyle(UIModalPresentationCustom);
    b->setTransitioningDelegate(delegate);
    a->presentViewController(b, true, [&] { log->push_back("completion"); });

    const auto& animator = *delegate->presenting;
    EXPECT_EQ(animator.fromName, "A");
    EXPECT_EQ(animator.toName, "B");
    EXPECT_FALSE(animator.fromViewGiven);  // a custom presentation keeps the presenter's view on screen
    EXPECT_TRUE(animator.toViewGiven);
    EXPECT_TRUE(animator.animated);
    EXPECT_FALSE(animator.interactive);
    EXPECT_EQ(animator.seenContext->containerView()->window(), window);
    EXPECT_EQ(b->view()->superview(), animator.seenContext->containerView());
    advance(0.49);
    EXPECT_TRUE(b->isBeingPresented());
    advance(0.01);
    dropLayoutCalls();
    EXPECT_EQ(*log, (Log{"B.viewWillAppear", "animator.transitionDuration", "animator.animateTransition",
                         "B.viewDidAppear", "animator.animationEnded YES", "completion"}));
    EXPECT_EQ(a->view()->window(), window);  // still under the presented one
    EXPECT_EQ(a->appearanceState(), PlatformAppearanceState::appeared);

    log->clear();
    delegate->dismissing = std::make_shared<LoggingAnimator>(log, false, 0.25);
    b->dismissViewControllerAnimated(true, [&] { log->push_back("completion"); });
    EXPECT_EQ(delegate->dismissing->fromName, "B");
    EXPECT_EQ(delegate->dismissing->toName, "A");
    EXPECT_FALSE(delegate->dismissing->toViewGiven);
    advance(0.25);
    dropLayoutCalls();
    EXPECT_EQ(*log, (Log{"B.viewWillDisappear", "animator.transitionDuration", "animator.animateTransition",
                         "B.viewDidDisappear", "animator.animationEnded YES", "completion"}));
    EXPECT_EQ(b->view()->window(), nullptr);
    EXPECT_EQ(a->presentedViewController(), nullptr);
}

TEST_F(ControllerTransition, FullScreenCustomPresentationHandsOverThePresentersView) {
    delegate->presenting = std::make_shared<LoggingAnimator>(log, true, 0.3);
    b->setTransitioningDelegate(delegate);
    a->presentViewController(b, true, nullptr);
    EXPECT_TRUE(delegate->presenting->fromViewGiven);
    advance(0.3);
    EXPECT_EQ(a->view()->window(), nullptr);
    EXPECT_EQ(a->appearanceState(), PlatformAppearanceState::disappeared);
}

TEST_F(ControllerTransition, NotAnimatedPresentationDoesNotAskTheTransitioningDelegate) {
    delegate->presenting = std::make_shared<LoggingAnimator>(log, true, 0.3);
    b->setTransitioningDelegate(delegate);
    a->presentViewController(b, false, nullptr);
    EXPECT_EQ(delegate->presenting->seenContext, nullptr);
    EXPECT_EQ(b->appearanceState(), PlatformAppearanceState::appeared);
}

TEST_F(ControllerTransition, CancelledPresentationIsUndone) {
    delegate->presenting = std::make_shared<LoggingAnimator>(log, true, 0.3, false);
    b->setModalPresentationStyle(UIModalPresentationCustom);
    b->setTransitioningDelegate(delegate);
    bool completed = false;
    a->presentViewController(b, true, [&] { completed = true; });
    advance(0.3);
    dropLayoutCalls();
    EXPECT_FALSE(completed);
    EXPECT_EQ(a->presentedViewController(), nullptr);
    EXPECT_EQ(b->presentingViewController(), nullptr);
    EXPECT_EQ(b->view()->window(), nullptr);
    EXPECT_EQ(*log, (Log{"B.viewWillAppear", "animator.transitionDuration", "animator.animateTransition",
                         "B.viewWillDisappear", "B.viewDidDisappear", "animator.animationEnded NO"}));
}

TEST_F(ControllerTransition, CompletingTwiceCountsOnce) {
    delegate->presenting = std::make_shared<LoggingAnimator>(log, true, 0.1);
    b->setModalPresentationStyle(UIModalPresentationCustom);
    b->setTransitioningDelegate(delegate);
    int completions = 0;
    a->presentViewController(b, true, [&] { ++completions; });
    advance(0.1);
    delegate->presenting->seenContext->completeTransition(true);
    EXPECT_EQ(completions, 1);
}

// A navigation delegate's animator for pushes, with willShow/didShow logged.
class NavigationDelegate : public NSObject, public UINavigationControllerDelegate {
public:
    explicit NavigationDelegate(std::shared_ptr<Log> log) : log_(std::move(log)) {}
    void navigationControllerWillShowViewController(const std::shared_ptr<UINavigationController>&,
                                                    const std::shared_ptr<UIViewController>&, bool) override {
        log_->push_back("delegate.willShow");
    }
    void navigationControllerDidShowViewController(const std::shared_ptr<UINavigationController>&,
                                                   const std::shared_ptr<UIViewController>&, bool) override {
        log_->push_back("delegate.didShow");
    }
    std::shared_ptr<UIViewControllerAnimatedTransitioning> navigationControllerAnimationControllerForOperation(
        const std::shared_ptr<UINavigationController>&, UINavigationControllerOperation operation,
        const std::shared_ptr<UIViewController>&, const std::shared_ptr<UIViewController>&) override {
        operations.push_back(operation);
        return operation == UINavigationControllerOperationPush ? animator : nullptr;
    }
    std::shared_ptr<LoggingAnimator> animator;
    std::vector<UINavigationControllerOperation> operations;

private:
    std::shared_ptr<Log> log_;
};

TEST_F(ControllerTransition, NavigationDelegateAnimatesPushesAndHearsEveryTransition) {
    auto navigation = UINavigationController::initWithRootViewController(a);
    window->setRootViewController(navigation);
    auto navDelegate = std::make_shared<NavigationDelegate>(log);
    navDelegate->animator = std::make_shared<LoggingAnimator>(log, true, 0.4);
    navigation->setDelegate(navDelegate);
    log->clear();

    navigation->pushViewController(b, true);
    advance(0.4);
    dropLayoutCalls();
    EXPECT_EQ(*log,
              (Log{"B.willMoveToParent container", "delegate.willShow", "A.viewWillDisappear", "B.viewWillAppear",
                   "animator.transitionDuration", "animator.animateTransition", "A.viewDidDisappear", "B.viewDidAppear",
                   "B.didMoveToParent container", "delegate.didShow", "animator.animationEnded YES"}));
    EXPECT_EQ(b->view()->superview(), navigation->view());
    EXPECT_EQ(a->view()->superview(), nullptr);

    log->clear();
    navigation->popViewControllerAnimated(true);  // the default slide
    advance(0.35);
    EXPECT_EQ(navDelegate->operations, (std::vector<UINavigationControllerOperation>{
                                           UINavigationControllerOperationPush, UINavigationControllerOperationPop}));
    EXPECT_EQ(navigation->topViewController(), a);
    EXPECT_EQ(a->view()->frame().origin.x, 0);
}

}  // namespace
