#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/UIKit/UIViewController.h"

class UINavigationBar;
class UINavigationController;
class UIViewControllerAnimatedTransitioning;
class UIViewControllerInteractiveTransitioning;

enum UINavigationControllerOperation : long {
    UINavigationControllerOperationNone,
    UINavigationControllerOperationPush,
    UINavigationControllerOperationPop,
};

// Hears of a navigation controller's transitions and may animate them.
// Methods are named after their whole selectors (willShow and didShow share
// their first keyword and their arguments).
class UINavigationControllerDelegate {
public:
    virtual ~UINavigationControllerDelegate() = default;
    virtual void navigationControllerWillShowViewController(const std::shared_ptr<UINavigationController>& navigation,
                                                            const std::shared_ptr<UIViewController>& controller,
                                                            bool animated) {
        (void)navigation, (void)controller, (void)animated;
    }
    virtual void navigationControllerDidShowViewController(const std::shared_ptr<UINavigationController>& navigation,
                                                           const std::shared_ptr<UIViewController>& controller,
                                                           bool animated) {
        (void)navigation, (void)controller, (void)animated;
    }
    // Asked for animated transitions only; null: the default slide.
    virtual std::shared_ptr<UIViewControllerAnimatedTransitioning> navigationControllerAnimationControllerForOperation(
        const std::shared_ptr<UINavigationController>& navigation, UINavigationControllerOperation operation,
        const std::shared_ptr<UIViewController>& from, const std::shared_ptr<UIViewController>& to) {
        (void)navigation, (void)operation, (void)from, (void)to;
        return nullptr;
    }
    virtual std::shared_ptr<UIViewControllerInteractiveTransitioning>
    navigationControllerInteractionControllerForAnimationController(
        const std::shared_ptr<UINavigationController>& navigation,
        const std::shared_ptr<UIViewControllerAnimatedTransitioning>& animator) {
        (void)navigation, (void)animator;
        return nullptr;
    }
};

class PlatformPopGestureRecognizer;

// Asked before the edge-swipe-back gesture begins.
class PlatformPopGestureRecognizerDelegate {
public:
    virtual ~PlatformPopGestureRecognizerDelegate() = default;
    virtual bool gestureRecognizerShouldBegin(const std::shared_ptr<PlatformPopGestureRecognizer>& recognizer) {
        (void)recognizer;
        return true;
    }
};

// The navigation controller's edge-swipe-back gesture: enabled flag and a
// weakly held delegate; tests and the app host drive it with simulateSwipe.
// (A stand-in for the gesture-recogniser object of that role.)
class PlatformPopGestureRecognizer : public NSObject {
public:
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    std::shared_ptr<PlatformPopGestureRecognizerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<PlatformPopGestureRecognizerDelegate>& delegate) { delegate_ = delegate; }
    std::shared_ptr<UINavigationController> navigationController() const { return navigation_.lock(); }

    // A swipe from the left edge: begins when enabled, the stack holds more
    // than one controller, no transition runs and the delegate agrees; then
    // pops interactively, finishing (complete = true) or cancelling (the
    // stack stays). Answers whether the gesture began.
    bool simulateSwipe(bool complete);

private:
    friend class UINavigationController;
    bool enabled_ = true;
    std::weak_ptr<PlatformPopGestureRecognizerDelegate> delegate_;
    std::weak_ptr<UINavigationController> navigation_;
};

// A stack of controllers with a navigation bar. Changes of the stack while a
// transition runs wait for its end and are then made in order.
class UINavigationController : public UIViewController {
public:
    UINavigationController();
    ~UINavigationController() override;
    static std::shared_ptr<UINavigationController> initWithRootViewController(
        const std::shared_ptr<UIViewController>& root);

    const std::vector<std::shared_ptr<UIViewController>>& viewControllers() const { return stack_; }
    // Duplicates and nulls are dropped. Animated as a push when the new top
    // was not in the stack, as a pop otherwise.
    void setViewControllers(std::vector<std::shared_ptr<UIViewController>> controllers, bool animated = false);
    // Refused (logged): null, a controller already in the stack, a
    // navigation controller.
    void pushViewController(const std::shared_ptr<UIViewController>& controller, bool animated);
    // Null when only the root is left.
    std::shared_ptr<UIViewController> popViewControllerAnimated(bool animated);
    // The controllers popped, top last; empty (and logged) when the
    // controller is not in the stack.
    std::vector<std::shared_ptr<UIViewController>> popToViewController(const std::shared_ptr<UIViewController>& controller,
                                                                        bool animated);
    std::vector<std::shared_ptr<UIViewController>> popToRootViewControllerAnimated(bool animated);
    std::shared_ptr<UIViewController> topViewController() const;
    // What the top controller presents (its topmost), else the top controller.
    std::shared_ptr<UIViewController> visibleViewController() const;

    std::shared_ptr<UINavigationBar> navigationBar();
    bool isNavigationBarHidden() const { return navigationBarHidden_; }
    void setNavigationBarHidden(bool hidden) { setNavigationBarHidden(hidden, false); }
    void setNavigationBarHidden(bool hidden, bool animated);
    bool isToolbarHidden() const { return toolbarHidden_; }
    void setToolbarHidden(bool hidden, bool animated = false) { (void)animated, toolbarHidden_ = hidden; }

    std::shared_ptr<UINavigationControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<UINavigationControllerDelegate>& delegate) { delegate_ = delegate; }
    std::shared_ptr<PlatformPopGestureRecognizer> interactivePopGestureRecognizer();

    bool isTransitionRunning() const { return transitionRunning_; }

    void loadView() override;
    std::shared_ptr<UIViewController> childViewControllerForStatusBarStyle() const override;
    std::shared_ptr<UIViewController> childViewControllerForStatusBarHidden() const override;
    std::vector<std::shared_ptr<UIViewController>> childrenForAppearanceForwarding() const override;

private:
    friend class PlatformPopGestureRecognizer;
    void transition(std::vector<std::shared_ptr<UIViewController>> newStack, UINavigationControllerOperation operation,
                    bool animated, std::shared_ptr<UIViewControllerInteractiveTransitioning> gesture = nullptr);
    void finishTransition();
    void layoutBar();
    void updateBarItems();
    CGRect contentFrame();

    std::vector<std::shared_ptr<UIViewController>> stack_;
    std::shared_ptr<UINavigationBar> navigationBar_;
    std::shared_ptr<PlatformPopGestureRecognizer> popGesture_;
    std::weak_ptr<UINavigationControllerDelegate> delegate_;
    bool navigationBarHidden_ = false;
    bool toolbarHidden_ = true;
    bool transitionRunning_ = false;
    std::vector<std::function<void()>> pending_;
};
