#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/UIKit/UINavigationBar.h"
#include "Platform/UIKit/UIScreenEdgePanGestureRecognizer.h"
#include "Platform/UIKit/UIViewController.h"

class UINavigationBar;
class UINavigationController;
class UIScrollView;
class UIToolbar;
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

// A stack of controllers with a navigation bar. Changes of the stack while a
// transition runs wait for its end and are then made in order.
//
// It is its bar's delegate: the back button's navigationBarShouldPopItem pops
// the top controller (animated) and allows the pop; subclasses may refuse
// (answer false without calling up) or call up to go back as usual.
//
// Children's views fill its view, under the translucent bar, unless they ask
// otherwise (edgesForExtendedLayout without the top edge, or an opaque bar
// that extendedLayoutIncludesOpaqueBars does not include): then they start
// below the bar. At the bottom they reach under the shown toolbar and the tab
// bar of a tab bar controller (unless a pushed controller hides it) when
// edgesForExtendedLayout has the bottom edge, else they end above them. The
// part of the bars over the child's view is its top and bottom layout guide
// (the status bar's part too) and, when the child adjusts insets
// automatically, the top and bottom content inset of its content scroll
// view: the view itself when it is a scroll view, else its first subview
// when that is one, else, when that first subview is the view of one of its
// child controllers, that child's content scroll view, and so on down (a
// page holding a comment area first gets the area's table adjusted; a later
// subview, or a text view inside a plain field, never is). Both are set when
// the child is laid out: as it starts to come in (after its viewWillAppear,
// which may show or hide the bar), when it is placed, and when the
// navigation bar or the toolbar is hidden or shown; a changed guide lays the
// child's view out again.
class UINavigationController : public UIViewController, public UINavigationBarDelegate {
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
    virtual void pushViewController(const std::shared_ptr<UIViewController>& controller, bool animated);
    // Pushes the controller, animated (through pushViewController).
    void showViewController(const std::shared_ptr<UIViewController>& controller,
                            const std::shared_ptr<NSObject>& sender) override;
    bool showsViewControllersItself() const override { return true; }
    // Null when only the root is left.
    std::shared_ptr<UIViewController> popViewControllerAnimated(bool animated);
    // The controllers popped, top last; empty (and logged) when the
    // controller is not in the stack.
    std::vector<std::shared_ptr<UIViewController>> popToViewController(
        const std::shared_ptr<UIViewController>& controller, bool animated);
    std::vector<std::shared_ptr<UIViewController>> popToRootViewControllerAnimated(bool animated);
    std::shared_ptr<UIViewController> topViewController() const;
    // What the top controller presents (its topmost), else the top controller.
    std::shared_ptr<UIViewController> visibleViewController() const;

    std::shared_ptr<UINavigationBar> navigationBar();
    bool isNavigationBarHidden() const { return navigationBarHidden_; }
    void setNavigationBarHidden(bool hidden) { setNavigationBarHidden(hidden, false); }
    virtual void setNavigationBarHidden(bool hidden, bool animated);
    // The toolbar along the bottom of the view (made on first use), showing
    // the top controller's toolbarItems; hidden until setToolbarHidden(false).
    // While shown it counts in the children's bottomLayoutGuide; children
    // reach under it (it is translucent).
    std::shared_ptr<UIToolbar> toolbar();
    bool isToolbarHidden() const { return toolbarHidden_; }
    void setToolbarHidden(bool hidden, bool animated = false);
    // The top controller changed its toolbar items.
    void platformToolbarItemsDidChange(const UIViewController& controller);

    std::shared_ptr<UINavigationControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<UINavigationControllerDelegate>& delegate) { delegate_ = delegate; }
    // The edge swipe back: a left-edge pan on the controller's view that pops
    // the top controller interactively, following the finger. It begins only
    // when the stack holds more than one controller and no transition runs
    // (and its delegate agrees); lifting the finger past half the width, or
    // flicking right at 500 points per second or more, finishes the pop;
    // otherwise it is cancelled and the stack stays.
    std::shared_ptr<UIScreenEdgePanGestureRecognizer> interactivePopGestureRecognizer();

    bool isTransitionRunning() const { return transitionRunning_; }

    void loadView() override;
    std::shared_ptr<UIViewController> childViewControllerForStatusBarStyle() const override;
    std::shared_ptr<UIViewController> childViewControllerForStatusBarHidden() const override;
    std::vector<std::shared_ptr<UIViewController>> childrenForAppearanceForwarding() const override;

    bool navigationBarShouldPopItem(const std::shared_ptr<UINavigationBar>& bar,
                                    const std::shared_ptr<UINavigationItem>& item) override;

private:
    void transition(std::vector<std::shared_ptr<UIViewController>> newStack, UINavigationControllerOperation operation,
                    bool animated, std::shared_ptr<UIViewControllerInteractiveTransitioning> gesture = nullptr);
    void finishTransition();
    void popGestureChanged();
    void layoutBar();
    void updateBarItems();
    void updateToolbarItems();
    CGRect contentFrame(const std::shared_ptr<UIViewController>& controller);
    // How far the shown toolbar and the tab bar reach over the bottom of the
    // view while the controller is on top.
    CGFloat bottomBarsCover(const std::shared_ptr<UIViewController>& controller);
    // The controller's view framed where it belongs, with its guide and insets.
    void layoutChild(const std::shared_ptr<UIViewController>& controller);
    // For a child whose view has (or will have) the frame: its top layout
    // guide and, when it adjusts them, its content scroll view's insets (by
    // what changed since the last time).
    void applyBarsCover(const std::shared_ptr<UIViewController>& controller, CGRect frame);
    static std::shared_ptr<UIScrollView> contentScrollView(UIViewController& controller);
    // The top controller's frame and insets again, after a bar came or went.
    void layoutTopViewController();

    std::vector<std::shared_ptr<UIViewController>> stack_;
    std::shared_ptr<UINavigationBar> navigationBar_;
    std::shared_ptr<UIToolbar> toolbar_;
    std::shared_ptr<UIScreenEdgePanGestureRecognizer> popGesture_;
    std::shared_ptr<UIViewControllerInteractiveTransitioning> popInteraction_;  // the swipe under way
    std::weak_ptr<UINavigationControllerDelegate> delegate_;
    bool navigationBarHidden_ = false;
    bool toolbarHidden_ = true;
    bool transitionRunning_ = false;
    std::vector<std::function<void()>> pending_;
};
