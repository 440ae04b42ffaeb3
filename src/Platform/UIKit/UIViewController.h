#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/PlatformObservable.h"
#include "Platform/UIKit/UIInterfaceOrientation.h"
#include "Platform/UIKit/UIRectEdge.h"
#include "Platform/UIKit/UIResponder.h"

class UIBarButtonItem;
class UINavigationController;
class UINavigationItem;
class UIPreviewAction;
class UIScrollView;
class UISearchDisplayController;
class UITraitCollection;
class UIViewControllerPreviewing;
class UIViewControllerPreviewingDelegate;
class UITabBarController;
class UITabBarItem;
class UIView;
class UIViewControllerTransitioningDelegate;
class UIWindow;
class UIViewControllerTransitionCoordinator;

// A controller's top or bottom layout guide: how far bars (status bar,
// navigation bar, tab bar) reach into its view from that edge, computed when
// asked.
class UILayoutSupport {
public:
    explicit UILayoutSupport(std::function<CGFloat()> length) : length_(std::move(length)) {}
    CGFloat length() const { return length_ ? length_() : 0; }

private:
    std::function<CGFloat()> length_;
};

// How far the bars reach into a controller's view from its top and bottom.
struct PlatformLayoutGuideLengths {
    CGFloat top = 0;
    CGFloat bottom = 0;
    bool operator==(const PlatformLayoutGuideLengths&) const = default;
};

enum UIStatusBarStyle : long {
    UIStatusBarStyleDefault,
    UIStatusBarStyleLightContent,
};

enum UIModalPresentationStyle : long {
    UIModalPresentationFullScreen = 0,
    UIModalPresentationPageSheet,
    UIModalPresentationFormSheet,
    UIModalPresentationCurrentContext,
    UIModalPresentationCustom,
    UIModalPresentationOverFullScreen,
    UIModalPresentationOverCurrentContext,
    UIModalPresentationPopover,
    UIModalPresentationNone = -1,
};

enum UIModalTransitionStyle : long {
    UIModalTransitionStyleCoverVertical = 0,
    UIModalTransitionStyleFlipHorizontal,
    UIModalTransitionStyleCrossDissolve,
    UIModalTransitionStylePartialCurl,
};

// Where a controller stands in its appearance cycle.
enum class PlatformAppearanceState { disappeared, appearing, appeared, disappearing };

// Manages one view (loaded lazily), its place among other controllers
// (children, presented controllers) and the appearance callbacks.
//
// Appearance: viewWillAppear / viewDidAppear / viewWillDisappear /
// viewDidDisappear come from begin/endAppearanceTransition, which keep a
// state so every callback comes once per transition. The callers:
// - the controller's view moving into or out of a visible window by itself
//   (window root, a child's view added to an appeared parent's view), when no
//   container is running a transition;
// - containers (navigation, tab bar) and presentation, around their
//   transitions (see docs/platform-uikit-controllers.md for the orders);
// - a parent whose shouldAutomaticallyForwardAppearanceMethods() is true
//   forwards its own begin/end to the children whose views are inside its view.
//
// Main thread only.
class UIViewController : public UIResponder, public PlatformObservable {
public:
    UIViewController();
    ~UIViewController() override;

    // The view, loaded on first use: loadView(), then (when loadView set no
    // view) a plain view the size of the screen, then viewDidLoad().
    std::shared_ptr<UIView> view();
    void setView(std::shared_ptr<UIView> view);
    bool isViewLoaded() const { return view_ != nullptr; }
    // Subclasses build their view here with setView(); default: nothing.
    virtual void loadView();
    virtual void viewDidLoad();

    virtual void viewWillAppear(bool animated);
    virtual void viewDidAppear(bool animated);
    virtual void viewWillDisappear(bool animated);
    virtual void viewDidDisappear(bool animated);
    // Around each layout pass of the view.
    virtual void viewWillLayoutSubviews();
    virtual void viewDidLayoutSubviews();
    virtual void didReceiveMemoryWarning();

    void beginAppearanceTransition(bool isAppearing, bool animated);
    void endAppearanceTransition();
    // Default true: the controller's own appearance transitions are forwarded
    // to its children whose views are inside its view.
    virtual bool shouldAutomaticallyForwardAppearanceMethods() const;
    PlatformAppearanceState appearanceState() const { return appearanceState_; }
    bool isBeingPresented() const { return beingPresented_; }
    bool isBeingDismissed() const { return beingDismissed_; }
    bool isMovingToParentViewController() const { return movingToParent_; }
    bool isMovingFromParentViewController() const { return movingFromParent_; }

    // Title (also the navigation item's and tab bar item's title when set).
    const std::optional<std::string>& title() const { return title_; }
    virtual void setTitle(std::optional<std::string> title);
    // Made on first use.
    std::shared_ptr<UINavigationItem> navigationItem();
    std::shared_ptr<UITabBarItem> tabBarItem();
    void setTabBarItem(std::shared_ptr<UITabBarItem> item);
    // The items a navigation controller's toolbar shows while this controller
    // is its top one.
    const std::vector<std::shared_ptr<UIBarButtonItem>>& toolbarItems() const { return toolbarItems_; }
    void setToolbarItems(std::vector<std::shared_ptr<UIBarButtonItem>> items, bool animated = false);
    bool hidesBottomBarWhenPushed() const { return hidesBottomBarWhenPushed_; }
    void setHidesBottomBarWhenPushed(bool hides) { hidesBottomBarWhenPushed_ = hides; }

    // Status bar preferences; the shown ones come from the frontmost
    // controller (see UIApplication).
    virtual UIStatusBarStyle preferredStatusBarStyle() const;
    virtual bool prefersStatusBarHidden() const;
    // Null: this controller decides.
    virtual std::shared_ptr<UIViewController> childViewControllerForStatusBarStyle() const;
    virtual std::shared_ptr<UIViewController> childViewControllerForStatusBarHidden() const;
    // Tells the application to take the shown status-bar style and
    // visibility from the controllers again (UIApplication::statusBarStyle);
    // counted, for tests.
    void setNeedsStatusBarAppearanceUpdate();
    int statusBarAppearanceUpdates() const { return statusBarAppearanceUpdates_; }

    // Rotation. The application asks the frontmost full-screen controller
    // (UIApplication::simulateDeviceOrientation): shouldAutorotate (default
    // true), then supportedInterfaceOrientations (default: every orientation
    // on a pad, all but upside down on a phone). The older
    // shouldAutorotateToInterfaceOrientation answers whether the orientation
    // is in the supported mask.
    virtual bool shouldAutorotate() const;
    virtual UIInterfaceOrientationMask supportedInterfaceOrientations() const;
    virtual UIInterfaceOrientation preferredInterfaceOrientationForPresentation() const;
    virtual bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) const;
    // The status bar's orientation.
    UIInterfaceOrientation interfaceOrientation() const;

    // Extended layout: the edges under which the view reaches when it sits
    // in a container with bars (default all), whether opaque bars count too
    // (default false), and whether the view's content scroll view (the view
    // itself when it is a scroll view, else the first scroll view down the
    // chain of first subviews) gets the part of the bars over the view as its
    // content and indicator insets (default true).
    UIRectEdge edgesForExtendedLayout() const { return edgesForExtendedLayout_; }
    void setEdgesForExtendedLayout(UIRectEdge edges) { edgesForExtendedLayout_ = edges; }
    bool extendedLayoutIncludesOpaqueBars() const { return extendedLayoutIncludesOpaqueBars_; }
    void setExtendedLayoutIncludesOpaqueBars(bool includes) { extendedLayoutIncludesOpaqueBars_ = includes; }
    bool automaticallyAdjustsScrollViewInsets() const { return automaticallyAdjustsScrollViewInsets_; }
    void setAutomaticallyAdjustsScrollViewInsets(bool adjusts) { automaticallyAdjustsScrollViewInsets_ = adjusts; }
    // Top: the bottom of the status bar and navigation bar above the view,
    // in the view's coordinates (0 when the view starts below them); bottom:
    // how far a shown toolbar or tab bar covers the view's bottom. For a
    // child of a navigation controller, the lengths its container gave it
    // when it laid the child out (so they hold before the view is in a
    // window); else measured in the window when asked.
    std::shared_ptr<UILayoutSupport> topLayoutGuide();
    // Both guides' lengths, set by the navigation controller as it lays the
    // child out; a change lays the view out again (as the device's guides,
    // layout items, do).
    void platformSetLayoutGuideLengths(std::optional<PlatformLayoutGuideLengths> lengths);
    std::optional<PlatformLayoutGuideLengths> platformLayoutGuideLengths() const { return layoutGuideLengths_; }
    // The scroll view a container adjusted and the top inset it added.
    std::shared_ptr<UIScrollView> platformAdjustedScrollView() const { return adjustedScrollView_.lock(); }
    void setPlatformAdjustedScrollView(const std::shared_ptr<UIScrollView>& scrollView) {
        adjustedScrollView_ = scrollView;
    }
    CGFloat platformAdjustedTopInset() const { return adjustedTopInset_; }
    void setPlatformAdjustedTopInset(CGFloat inset) { adjustedTopInset_ = inset; }
    // The bottom one (shown toolbar, tab bar).
    CGFloat platformAdjustedBottomInset() const { return adjustedBottomInset_; }
    void setPlatformAdjustedBottomInset(CGFloat inset) { adjustedBottomInset_ = inset; }
    std::shared_ptr<UILayoutSupport> bottomLayoutGuide();

    // The transition under way that this controller (or a parent) takes part
    // in: push, pop, presentation, dismissal. Null otherwise.
    std::shared_ptr<UIViewControllerTransitionCoordinator> transitionCoordinator() const;
    void platformSetTransitionCoordinator(const std::shared_ptr<UIViewControllerTransitionCoordinator>& coordinator) {
        transitionCoordinator_ = coordinator;
    }

    // Containment.
    // Observable as "parentViewController" (the value: the new parent, a
    // std::shared_ptr<UIViewController>, null when it left its parent).
    std::shared_ptr<UIViewController> parentViewController() const { return parent_.lock(); }
    std::any observedValue(const std::string& key) const override;
    const std::vector<std::shared_ptr<UIViewController>>& childViewControllers() const { return children_; }
    // Calls child->willMoveToParentViewController(this); the caller adds the
    // child's view and calls didMoveToParentViewController. A child of
    // another parent is moved (removed there first). Null and this are ignored.
    void addChildViewController(const std::shared_ptr<UIViewController>& child);
    // The caller calls willMoveToParentViewController(null) first; this calls
    // didMoveToParentViewController(null). The view stays where it is.
    void removeFromParentViewController();
    virtual void willMoveToParentViewController(const std::shared_ptr<UIViewController>& parent);
    virtual void didMoveToParentViewController(const std::shared_ptr<UIViewController>& parent);

    // The size the controller would like when shown in part of the screen (a
    // preview); zero: no preference. Data.
    CGSize preferredContentSize() const { return preferredContentSize_; }
    void setPreferredContentSize(CGSize size) { preferredContentSize_ = size; }
    // The traits it is shown with (UIViewControllerPreviewing.h).
    std::shared_ptr<UITraitCollection> traitCollection() const;

    // 3D Touch previews (UIViewControllerPreviewing.h): a firm press on the
    // source view asks the delegate for a preview. The registration is kept
    // here until unregistered; the delegate and the view are held weakly.
    std::shared_ptr<UIViewControllerPreviewing> registerForPreviewingWithDelegate(
        const std::shared_ptr<UIViewControllerPreviewingDelegate>& delegate, const std::shared_ptr<UIView>& sourceView);
    void unregisterForPreviewingWithContext(const std::shared_ptr<UIViewControllerPreviewing>& context);
    // The actions shown under this controller while it is a preview.
    virtual std::vector<std::shared_ptr<UIPreviewAction>> previewActionItems() const;

    // The search display controller made with this controller as its
    // contents, while it lives (it registers and unregisters itself).
    std::shared_ptr<UISearchDisplayController> searchDisplayController() const;
    void platformSetSearchDisplayController(UISearchDisplayController* controller) {
        searchDisplayController_ = controller;
    }
    void platformClearSearchDisplayController(const UISearchDisplayController* controller) {
        if (searchDisplayController_ == controller) searchDisplayController_ = nullptr;
    }

    // The nearest navigation / tab bar controller among the ancestors
    // (parents only), or null.
    std::shared_ptr<UINavigationController> navigationController() const;
    std::shared_ptr<UITabBarController> tabBarController() const;

    // Presentation.
    // Both answer for the controller's family (its topmost ancestor), as
    // presentation happens from there.
    std::shared_ptr<UIViewController> presentedViewController() const;
    std::shared_ptr<UIViewController> presentingViewController() const;
    UIModalPresentationStyle modalPresentationStyle() const { return modalPresentationStyle_; }
    void setModalPresentationStyle(UIModalPresentationStyle style) { modalPresentationStyle_ = style; }
    UIModalTransitionStyle modalTransitionStyle() const { return modalTransitionStyle_; }
    void setModalTransitionStyle(UIModalTransitionStyle style) { modalTransitionStyle_ = style; }
    bool definesPresentationContext() const { return definesPresentationContext_; }
    void setDefinesPresentationContext(bool defines) { definesPresentationContext_ = defines; }
    // Held weakly.
    std::shared_ptr<UIViewControllerTransitioningDelegate> transitioningDelegate() const {
        return transitioningDelegate_.lock();
    }
    void setTransitioningDelegate(const std::shared_ptr<UIViewControllerTransitioningDelegate>& delegate) {
        transitioningDelegate_ = delegate;
    }
    // Presents from the root of this controller's family (the controller at
    // the top of its parent chain). Refused (logged, completion not run) when
    // that controller already presents one, its view is in no window, a
    // transition is running, or the controller is already presented or a
    // child. Not animated: done before returning; animated: the transition
    // runs on the clock (0.3 s slide up, or the transitioning delegate's
    // animator) and the completion runs at its end.
    void presentViewController(const std::shared_ptr<UIViewController>& controller, bool animated,
                               std::function<void()> completion);
    // Shows a controller where this one's context shows controllers: the
    // target (targetViewControllerForShowViewController) shows it (a
    // navigation controller pushes it, animated); without a target this
    // controller presents it, animated. Containers that show controllers
    // themselves override it together with showsViewControllersItself.
    virtual void showViewController(const std::shared_ptr<UIViewController>& controller,
                                    const std::shared_ptr<NSObject>& sender);
    // This controller or the nearest one up its parents, then up the
    // presenting controllers (and their parents), that shows controllers
    // itself; null when none does.
    std::shared_ptr<UIViewController> targetViewControllerForShowViewController();
    virtual bool showsViewControllersItself() const { return false; }
    // On the presenter: dismisses what it presents (and everything those
    // present). On a presented controller that presents nothing: asks its
    // presenter. Nothing to dismiss: completion runs on the next turn.
    void dismissViewControllerAnimated(bool animated, std::function<void()> completion);

    // The responder chain: the view's superview, else the presenter, else
    // the parent.
    std::shared_ptr<UIResponder> nextResponder() const override;

    // Containers override: the children whose views are on screen with this
    // controller (default: the children whose views are inside this view).
    virtual std::vector<std::shared_ptr<UIViewController>> childrenForAppearanceForwarding() const;

    // A container running a transition keeps the views' own window moves
    // from starting appearance transitions while this lives.
    class PlatformAppearanceSuppression {
    public:
        PlatformAppearanceSuppression();
        ~PlatformAppearanceSuppression();
        PlatformAppearanceSuppression(const PlatformAppearanceSuppression&) = delete;
        PlatformAppearanceSuppression& operator=(const PlatformAppearanceSuppression&) = delete;
    };

private:
    friend class UIView;
    friend class PlatformPresentation;
    static void viewWillMoveToWindow(UIViewController& controller, UIWindow* newWindow);
    static void viewDidMoveToWindow(UIViewController& controller);
    // The guides' lengths while a navigation controller holds the controller.
    std::optional<PlatformLayoutGuideLengths> containerLayoutGuideLengths() const;
    bool parentLetsWindowMovesDriveAppearance() const;
    std::shared_ptr<UIViewController> familyRoot();
    std::shared_ptr<const UIViewController> familyRoot() const;
    void dismissPresented(bool animated, std::function<void()> completion);

    std::shared_ptr<UIView> view_;
    std::optional<std::string> title_;
    std::shared_ptr<UINavigationItem> navigationItem_;
    std::shared_ptr<UITabBarItem> tabBarItem_;
    std::vector<std::shared_ptr<UIBarButtonItem>> toolbarItems_;
    UISearchDisplayController* searchDisplayController_ = nullptr;
    CGSize preferredContentSize_{};
    std::vector<std::shared_ptr<UIViewControllerPreviewing>> previewingContexts_;
    bool hidesBottomBarWhenPushed_ = false;
    int statusBarAppearanceUpdates_ = 0;
    UIRectEdge edgesForExtendedLayout_ = UIRectEdgeAll;
    bool extendedLayoutIncludesOpaqueBars_ = false;
    bool automaticallyAdjustsScrollViewInsets_ = true;
    CGFloat adjustedTopInset_ = 0;
    CGFloat adjustedBottomInset_ = 0;
    std::weak_ptr<UIScrollView> adjustedScrollView_;
    std::optional<PlatformLayoutGuideLengths> layoutGuideLengths_;
    std::weak_ptr<UIViewControllerTransitionCoordinator> transitionCoordinator_;
    std::weak_ptr<UIViewController> parent_;
    std::vector<std::shared_ptr<UIViewController>> children_;
    std::shared_ptr<UIViewController> presented_;
    std::weak_ptr<UIViewController> presenting_;
    // On a presented controller: the view holding it in the window, and where
    // the presenter's view was before a full-screen presentation took it away.
    std::shared_ptr<UIView> presentationContainer_;
    std::weak_ptr<UIView> presenterViewHome_;
    bool presenterViewRemoved_ = false;
    std::weak_ptr<UIViewControllerTransitioningDelegate> transitioningDelegate_;
    UIModalPresentationStyle modalPresentationStyle_ = UIModalPresentationFullScreen;
    UIModalTransitionStyle modalTransitionStyle_ = UIModalTransitionStyleCoverVertical;
    bool definesPresentationContext_ = false;
    PlatformAppearanceState appearanceState_ = PlatformAppearanceState::disappeared;
    bool appearanceAnimated_ = false;
    bool windowMoveTransition_ = false;
    bool beingPresented_ = false;
    bool beingDismissed_ = false;
    bool movingToParent_ = false;
    bool movingFromParent_ = false;
    bool presentationRunning_ = false;
};
