#include "Platform/UIKit/UIViewController.h"
#include "Platform/Foundation/PlatformThreadCheck.h"

#include <algorithm>

#include "Platform/Foundation/Dispatch.h"
#include "Platform/UIKit/PlatformTransitionContext.h"
#include "Platform/UIKit/PlatformUIKitLog.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIDevice.h"
#include "Platform/UIKit/UINavigationBar.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UISearchDisplayController.h"
#include "Platform/UIKit/UITabBar.h"
#include "Platform/UIKit/UITabBarController.h"
#include "Platform/UIKit/UITabBarItem.h"
#include "Platform/UIKit/UIToolbar.h"
#include "Platform/UIKit/UIView.h"
#include "Platform/UIKit/UIViewControllerTransitioning.h"
#include "Platform/UIKit/UIWindow.h"

namespace {
int& suppressionDepth() {
    static int depth = 0;
    return depth;
}

bool keepsPresenterOnScreen(UIModalPresentationStyle style) {
    return style == UIModalPresentationOverFullScreen || style == UIModalPresentationOverCurrentContext ||
           style == UIModalPresentationCustom || style == UIModalPresentationPopover;
}
}  // namespace

UIViewController::PlatformAppearanceSuppression::PlatformAppearanceSuppression() {
    ++suppressionDepth();
}

UIViewController::PlatformAppearanceSuppression::~PlatformAppearanceSuppression() {
    --suppressionDepth();
}

UIViewController::UIViewController() = default;

UIViewController::~UIViewController() = default;

// MARK: View

std::shared_ptr<UIView> UIViewController::view() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!view_) {
        loadView();
        if (!view_) setView(std::make_shared<UIView>(UIScreen::mainScreen()->bounds()));
        viewDidLoad();
    }
    if (view_ && !view_->owningViewController()) view_->setOwningViewController(self<UIViewController>());
    return view_;
}

void UIViewController::setView(std::shared_ptr<UIView> view) {
    if (view_ == view) return;
    if (view_) view_->setOwningViewController(nullptr);
    view_ = std::move(view);
    // Null while the controller is still being constructed; view() links it
    // then.
    auto me = std::dynamic_pointer_cast<UIViewController>(weak_from_this().lock());
    if (view_) view_->setOwningViewController(me);
}

void UIViewController::loadView() {}
void UIViewController::viewDidLoad() {}
void UIViewController::viewWillAppear(bool) {}
void UIViewController::viewDidAppear(bool) {}
void UIViewController::viewWillDisappear(bool) {}
void UIViewController::viewDidDisappear(bool) {}
void UIViewController::viewWillLayoutSubviews() {}
void UIViewController::viewDidLayoutSubviews() {}
void UIViewController::didReceiveMemoryWarning() {}

// MARK: Appearance

void UIViewController::beginAppearanceTransition(bool isAppearing, bool animated) {
    auto keep = self<UIViewController>();
    if (isAppearing) {
        if (appearanceState_ == PlatformAppearanceState::appeared ||
            appearanceState_ == PlatformAppearanceState::appearing)
            return;
        view();
        appearanceState_ = PlatformAppearanceState::appearing;
        appearanceAnimated_ = animated;
        viewWillAppear(animated);
    } else {
        if (appearanceState_ == PlatformAppearanceState::disappeared ||
            appearanceState_ == PlatformAppearanceState::disappearing)
            return;
        appearanceState_ = PlatformAppearanceState::disappearing;
        appearanceAnimated_ = animated;
        viewWillDisappear(animated);
    }
    if (!shouldAutomaticallyForwardAppearanceMethods()) return;
    for (const auto& child : childrenForAppearanceForwarding()) child->beginAppearanceTransition(isAppearing, animated);
}

void UIViewController::endAppearanceTransition() {
    auto keep = self<UIViewController>();
    if (appearanceState_ == PlatformAppearanceState::appearing) {
        appearanceState_ = PlatformAppearanceState::appeared;
        viewDidAppear(appearanceAnimated_);
    } else if (appearanceState_ == PlatformAppearanceState::disappearing) {
        appearanceState_ = PlatformAppearanceState::disappeared;
        viewDidDisappear(appearanceAnimated_);
    } else {
        return;
    }
    if (!shouldAutomaticallyForwardAppearanceMethods()) return;
    const auto children = children_;
    for (const auto& child : children) {
        const auto state = child->appearanceState_;
        if (state == PlatformAppearanceState::appearing || state == PlatformAppearanceState::disappearing)
            child->endAppearanceTransition();
    }
}

bool UIViewController::shouldAutomaticallyForwardAppearanceMethods() const {
    return true;
}

std::vector<std::shared_ptr<UIViewController>> UIViewController::childrenForAppearanceForwarding() const {
    std::vector<std::shared_ptr<UIViewController>> result;
    if (!view_) return result;
    for (const auto& child : children_) {
        if (child->view_ && child->view_->isDescendantOfView(view_)) result.push_back(child);
    }
    return result;
}

bool UIViewController::parentLetsWindowMovesDriveAppearance() const {
    auto parent = parent_.lock();
    if (!parent) return true;
    return parent->appearanceState_ == PlatformAppearanceState::appeared &&
           parent->shouldAutomaticallyForwardAppearanceMethods();
}

void UIViewController::viewWillMoveToWindow(UIViewController& controller, UIWindow* newWindow) {
    if (suppressionDepth() > 0) return;
    // A child's view moving into a window appears with a parent that has
    // appeared, and with one still appearing too (a child added while the
    // parent's push or presentation is under way), whose end of appearing
    // ends it; out of a window, it disappears from a parent that has appeared.
    const auto parent = controller.parent_.lock();
    const bool parentAppearing = parent && parent->appearanceState_ == PlatformAppearanceState::appearing &&
                                 parent->shouldAutomaticallyForwardAppearanceMethods();
    if (!controller.parentLetsWindowMovesDriveAppearance() && !(newWindow && parentAppearing)) return;
    const auto state = controller.appearanceState_;
    auto oldWindow = controller.view_ ? controller.view_->window() : nullptr;
    if (newWindow && !newWindow->isHidden() &&
        (state == PlatformAppearanceState::disappeared || state == PlatformAppearanceState::disappearing)) {
        controller.windowMoveTransition_ = true;
        controller.beginAppearanceTransition(true, false);
    } else if (!newWindow && oldWindow && !oldWindow->isHidden() &&
               (state == PlatformAppearanceState::appeared || state == PlatformAppearanceState::appearing)) {
        controller.windowMoveTransition_ = true;
        controller.beginAppearanceTransition(false, false);
    }
}

void UIViewController::viewDidMoveToWindow(UIViewController& controller) {
    if (!controller.windowMoveTransition_) return;
    controller.windowMoveTransition_ = false;
    // Inside a parent still appearing, the child has appeared when the
    // parent has (endAppearanceTransition goes on to its appearing children).
    auto parent = controller.parent_.lock();
    if (parent && parent->appearanceState_ == PlatformAppearanceState::appearing &&
        controller.appearanceState_ == PlatformAppearanceState::appearing)
        return;
    controller.endAppearanceTransition();
}

// MARK: Items and status bar

void UIViewController::setTitle(std::optional<std::string> title) {
    title_ = std::move(title);
    if (navigationItem_) navigationItem_->setTitle(title_);
    if (tabBarItem_ && title_) tabBarItem_->setTitle(title_);
}

std::shared_ptr<UINavigationItem> UIViewController::navigationItem() {
    if (!navigationItem_) navigationItem_ = std::make_shared<UINavigationItem>(title_);
    return navigationItem_;
}

std::shared_ptr<UITabBarItem> UIViewController::tabBarItem() {
    if (!tabBarItem_) {
        tabBarItem_ = std::make_shared<UITabBarItem>();
        tabBarItem_->setTitle(title_);
    }
    return tabBarItem_;
}

void UIViewController::setTabBarItem(std::shared_ptr<UITabBarItem> item) {
    tabBarItem_ = std::move(item);
}

UIStatusBarStyle UIViewController::preferredStatusBarStyle() const {
    return UIStatusBarStyleDefault;
}

bool UIViewController::prefersStatusBarHidden() const {
    return false;
}

std::shared_ptr<UIViewController> UIViewController::childViewControllerForStatusBarStyle() const {
    return nullptr;
}

std::shared_ptr<UIViewController> UIViewController::childViewControllerForStatusBarHidden() const {
    return nullptr;
}

void UIViewController::setNeedsStatusBarAppearanceUpdate() {
    ++statusBarAppearanceUpdates_;
    UIApplication::sharedApplication()->platformUpdateStatusBarAppearance();
}

// MARK: Rotation and layout guides

bool UIViewController::shouldAutorotate() const {
    return true;
}

UIInterfaceOrientationMask UIViewController::supportedInterfaceOrientations() const {
    return UI_USER_INTERFACE_IDIOM() == UIUserInterfaceIdiomPad ? UIInterfaceOrientationMaskAll
                                                                : UIInterfaceOrientationMaskAllButUpsideDown;
}

UIInterfaceOrientation UIViewController::preferredInterfaceOrientationForPresentation() const {
    return UIApplication::sharedApplication()->statusBarOrientation();
}

bool UIViewController::shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) const {
    return (supportedInterfaceOrientations() & UIInterfaceOrientationMaskFor(orientation)) != 0;
}

UIInterfaceOrientation UIViewController::interfaceOrientation() const {
    return UIApplication::sharedApplication()->statusBarOrientation();
}

void UIViewController::platformSetLayoutGuideLengths(std::optional<PlatformLayoutGuideLengths> lengths) {
    if (lengths == layoutGuideLengths_) return;
    layoutGuideLengths_ = lengths;
    if (isViewLoaded()) view()->setNeedsLayout();
}

std::optional<PlatformLayoutGuideLengths> UIViewController::containerLayoutGuideLengths() const {
    auto navigation = navigationController();
    if (!layoutGuideLengths_ || !navigation || parentViewController() != navigation) return std::nullopt;
    return layoutGuideLengths_;
}

std::shared_ptr<UILayoutSupport> UIViewController::topLayoutGuide() {
    std::weak_ptr<UIViewController> weak = self<UIViewController>();
    return std::make_shared<UILayoutSupport>([weak]() -> CGFloat {
        auto me = weak.lock();
        if (!me) return 0;
        // A navigation controller's child: what its container gave it.
        if (auto given = me->containerLayoutGuideLengths()) return given->top;
        if (!me->isViewLoaded() || !me->view()->window()) return 0;
        auto view = me->view();
        CGFloat barsBottom = UIApplication::sharedApplication()->statusBarFrame().size.height;
        if (auto navigation = me->navigationController(); navigation && !navigation->isNavigationBarHidden()) {
            auto bar = navigation->navigationBar();
            if (bar->window()) barsBottom = CGRectGetMaxY(bar->convertRect(bar->bounds(), nullptr));
        }
        CGFloat top = view->convertPoint(CGPointZero, nullptr).y;
        return std::max<CGFloat>(0, barsBottom - top);
    });
}

std::shared_ptr<UILayoutSupport> UIViewController::bottomLayoutGuide() {
    std::weak_ptr<UIViewController> weak = self<UIViewController>();
    return std::make_shared<UILayoutSupport>([weak]() -> CGFloat {
        auto me = weak.lock();
        if (!me) return 0;
        if (auto given = me->containerLayoutGuideLengths()) return given->bottom;
        if (!me->isViewLoaded() || !me->view()->window()) return 0;
        auto view = me->view();
        const CGFloat viewBottom = CGRectGetMaxY(view->convertRect(view->bounds(), nullptr));
        // The highest top edge of the bottom bars over the view: a navigation
        // controller's shown toolbar, a tab bar.
        CGFloat covered = 0;
        auto cover = [&](const std::shared_ptr<UIView>& bar) {
            if (!bar || bar->isHidden() || !bar->window()) return;
            const CGFloat barTop = bar->convertPoint(CGPointZero, nullptr).y;
            covered = std::max<CGFloat>(covered, viewBottom - barTop);
        };
        if (auto navigation = me->navigationController(); navigation && !navigation->isToolbarHidden())
            cover(navigation->toolbar());
        if (auto tabs = me->tabBarController()) cover(tabs->tabBar());
        return covered;
    });
}

std::shared_ptr<UISearchDisplayController> UIViewController::searchDisplayController() const {
    return searchDisplayController_ ? searchDisplayController_->self<UISearchDisplayController>() : nullptr;
}

void UIViewController::setToolbarItems(std::vector<std::shared_ptr<UIBarButtonItem>> items, bool) {
    ZUN_ASSERT_MAIN_THREAD();
    toolbarItems_ = std::move(items);
    if (auto navigation = navigationController()) navigation->platformToolbarItemsDidChange(*this);
}

std::shared_ptr<UIViewControllerTransitionCoordinator> UIViewController::transitionCoordinator() const {
    for (auto c = self<const UIViewController>(); c; c = c->parentViewController())
        if (auto coordinator = c->transitionCoordinator_.lock()) return coordinator;
    return nullptr;
}

// MARK: Containment

void UIViewController::addChildViewController(const std::shared_ptr<UIViewController>& child) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!child || child.get() == this) return;
    for (auto ancestor = parent_.lock(); ancestor; ancestor = ancestor->parent_.lock()) {
        if (ancestor == child) {
            platformUIKitLog("a controller cannot become a child of its own descendant; ignored");
            return;
        }
    }
    auto oldParent = child->parent_.lock();
    if (oldParent.get() == this) return;
    if (oldParent) {
        child->willMoveToParentViewController(nullptr);
        child->removeFromParentViewController();
    }
    auto me = self<UIViewController>();
    child->movingToParent_ = true;
    child->willMoveToParentViewController(me);
    children_.push_back(child);
    child->observedSet("parentViewController", std::shared_ptr<UIViewController>(), [&] { child->parent_ = me; });
}

std::any UIViewController::observedValue(const std::string& key) const {
    if (key == "parentViewController") return parent_.lock();
    return PlatformObservable::observedValue(key);
}

void UIViewController::removeFromParentViewController() {
    ZUN_ASSERT_MAIN_THREAD();
    auto parent = parent_.lock();
    if (!parent) return;
    auto keep = self<UIViewController>();
    auto& siblings = parent->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), keep), siblings.end());
    observedSet("parentViewController", parent, [&] { parent_.reset(); });
    movingToParent_ = false;
    movingFromParent_ = true;
    didMoveToParentViewController(nullptr);
    movingFromParent_ = false;
}

void UIViewController::willMoveToParentViewController(const std::shared_ptr<UIViewController>&) {}

void UIViewController::didMoveToParentViewController(const std::shared_ptr<UIViewController>&) {
    movingToParent_ = false;
}

std::shared_ptr<UINavigationController> UIViewController::navigationController() const {
    for (auto p = parent_.lock(); p; p = p->parent_.lock()) {
        if (auto nav = std::dynamic_pointer_cast<UINavigationController>(p)) return nav;
    }
    return nullptr;
}

std::shared_ptr<UITabBarController> UIViewController::tabBarController() const {
    for (auto p = parent_.lock(); p; p = p->parent_.lock()) {
        if (auto tabs = std::dynamic_pointer_cast<UITabBarController>(p)) return tabs;
    }
    return nullptr;
}

std::shared_ptr<UIResponder> UIViewController::nextResponder() const {
    if (view_) {
        if (auto superview = view_->superview()) return superview;
    }
    if (auto presenter = presenting_.lock()) return presenter;
    return parent_.lock();
}

// MARK: Presentation

std::shared_ptr<UIViewController> UIViewController::familyRoot() {
    auto root = self<UIViewController>();
    while (auto parent = root->parent_.lock()) root = parent;
    return root;
}

std::shared_ptr<const UIViewController> UIViewController::familyRoot() const {
    auto root = self<UIViewController>();
    while (auto parent = root->parent_.lock()) root = parent;
    return root;
}

std::shared_ptr<UIViewController> UIViewController::presentedViewController() const {
    return familyRoot()->presented_;
}

std::shared_ptr<UIViewController> UIViewController::presentingViewController() const {
    return familyRoot()->presenting_.lock();
}

std::shared_ptr<UIViewController> UIViewController::targetViewControllerForShowViewController() {
    for (auto candidate = self<UIViewController>(); candidate;) {
        if (candidate->showsViewControllersItself()) return candidate;
        auto parent = candidate->parent_.lock();
        candidate = parent ? parent : candidate->presenting_.lock();
    }
    return nullptr;
}

void UIViewController::showViewController(const std::shared_ptr<UIViewController>& controller,
                                          const std::shared_ptr<NSObject>& sender) {
    ZUN_ASSERT_MAIN_THREAD();
    auto target = targetViewControllerForShowViewController();
    if (target && target.get() != this) {
        target->showViewController(controller, sender);
        return;
    }
    presentViewController(controller, true, nullptr);
}

void UIViewController::presentViewController(const std::shared_ptr<UIViewController>& controller, bool animated,
                                             std::function<void()> completion) {
    ZUN_ASSERT_MAIN_THREAD();
    auto presenter = familyRoot();
    if (!controller || controller == presenter || controller->parent_.lock() || controller->presenting_.lock()) {
        platformUIKitLog("cannot present a controller that is null, a child, or already presented; ignored");
        return;
    }
    if (presenter->presented_ || presenter->presentationRunning_) {
        platformUIKitLog("attempt to present on a controller that is already presenting; ignored");
        return;
    }
    auto window = presenter->view_ ? presenter->view_->window() : nullptr;
    if (!window) {
        platformUIKitLog("attempt to present on a controller whose view is not in the window hierarchy; ignored");
        return;
    }

    const bool keepsPresenter = keepsPresenterOnScreen(controller->modalPresentationStyle_);
    presenter->presented_ = controller;
    controller->presenting_ = presenter;
    controller->beingPresented_ = true;
    presenter->presentationRunning_ = true;
    controller->presenterViewRemoved_ = false;
    controller->presenterViewHome_ = presenter->view_->superview();

    auto container = std::make_shared<UIView>(window->bounds());
    container->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    controller->presentationContainer_ = container;
    auto toView = controller->view();
    {
        PlatformAppearanceSuppression quiet;
        window->addSubview(container);
    }

    std::shared_ptr<UIViewControllerAnimatedTransitioning> animator;
    std::shared_ptr<UIViewControllerInteractiveTransitioning> interactor;
    if (animated) {
        if (auto delegate = controller->transitioningDelegate()) {
            animator =
                delegate->animationControllerForPresentedController(controller, presenter, self<UIViewController>());
            if (animator) interactor = delegate->interactionControllerForPresentation(animator);
        }
    }
    if (!animator)
        animator =
            std::make_shared<PlatformDefaultTransitionAnimator>(PlatformDefaultTransitionAnimator::Kind::present);

    PlatformTransitionContext::Setup setup;
    setup.from = presenter;
    setup.to = controller;
    setup.fromView = keepsPresenter ? nullptr : presenter->view_;
    setup.toView = toView;
    setup.container = container;
    setup.fromInitialFrame = presenter->view_->frame();
    setup.fromFinalFrame = presenter->view_->frame();
    setup.toFinalFrame = container->bounds();
    setup.animated = animated;
    setup.ended = [presenter, controller, keepsPresenter, animated](bool completed) {
        PlatformAppearanceSuppression quiet;
        presenter->presentationRunning_ = false;
        controller->beingPresented_ = false;
        if (completed) {
            if (!keepsPresenter && presenter->view_->superview()) {
                presenter->view_->removeFromSuperview();
                controller->presenterViewRemoved_ = true;
            }
            controller->endAppearanceTransition();
            if (!keepsPresenter) presenter->endAppearanceTransition();
            return;
        }
        controller->beginAppearanceTransition(false, animated);
        controller->endAppearanceTransition();
        if (controller->view_) controller->view_->removeFromSuperview();
        if (controller->presentationContainer_) controller->presentationContainer_->removeFromSuperview();
        controller->presentationContainer_.reset();
        controller->presenting_.reset();
        presenter->presented_.reset();
        if (!keepsPresenter) {
            presenter->beginAppearanceTransition(true, animated);
            presenter->endAppearanceTransition();
        }
    };
    setup.finished = [completion = std::move(completion)](bool completed) {
        if (completed && completion) completion();
    };

    auto context = std::make_shared<PlatformTransitionContext>(std::move(setup));
    PlatformTransitionContext::attach(context, animator);
    if (!keepsPresenter) presenter->beginAppearanceTransition(false, animated);
    controller->beginAppearanceTransition(true, animated);
    PlatformTransitionContext::run(context, animator, interactor);
}

void UIViewController::dismissViewControllerAnimated(bool animated, std::function<void()> completion) {
    ZUN_ASSERT_MAIN_THREAD();
    auto root = familyRoot();
    std::shared_ptr<UIViewController> presenter;
    if (root->presented_) {
        presenter = root;
    } else {
        presenter = root->presenting_.lock();
    }
    if (!presenter) {
        if (completion) dispatch_async(dispatch_get_main_queue(), std::move(completion));
        return;
    }
    presenter->dismissPresented(animated, std::move(completion));
}

void UIViewController::dismissPresented(bool animated, std::function<void()> completion) {
    auto presenter = self<UIViewController>();
    // The chain above this controller: the first presented one up to the top.
    std::vector<std::shared_ptr<UIViewController>> chain;
    for (auto c = presented_; c; c = c->presented_) chain.push_back(c);
    for (auto c = presenter; c; c = c->presented_) {
        if (c->presentationRunning_ || (c->presented_ && c->presented_->beingDismissed_)) {
            platformUIKitLog("attempt to dismiss while a presentation or dismissal is running; ignored");
            return;
        }
    }
    auto top = chain.back();
    auto first = chain.front();
    const bool presenterReturns = first->presenterViewRemoved_;
    auto container = top->presentationContainer_;
    top->beingDismissed_ = true;
    presenter->presentationRunning_ = true;

    std::shared_ptr<UIViewControllerAnimatedTransitioning> animator;
    std::shared_ptr<UIViewControllerInteractiveTransitioning> interactor;
    if (animated) {
        if (auto delegate = top->transitioningDelegate()) {
            animator = delegate->animationControllerForDismissedController(top);
            if (animator) interactor = delegate->interactionControllerForDismissal(animator);
        }
    }
    if (!animator)
        animator =
            std::make_shared<PlatformDefaultTransitionAnimator>(PlatformDefaultTransitionAnimator::Kind::dismiss);

    auto presenterView = presenter->view();
    PlatformTransitionContext::Setup setup;
    setup.from = top;
    setup.to = presenter;
    setup.fromView = top->view();
    setup.toView = presenterReturns ? presenterView : nullptr;
    setup.container = container;
    setup.fromInitialFrame = top->view()->frame();
    setup.toFinalFrame = presenterReturns ? container->bounds() : presenterView->frame();
    setup.animated = animated;
    setup.ended = [presenter, chain, top, first, presenterReturns, animated](bool completed) {
        PlatformAppearanceSuppression quiet;
        presenter->presentationRunning_ = false;
        top->beingDismissed_ = false;
        if (!completed) {
            if (presenterReturns && presenter->view_->superview()) presenter->view_->removeFromSuperview();
            top->beginAppearanceTransition(true, animated);
            top->endAppearanceTransition();
            if (presenterReturns) {
                presenter->beginAppearanceTransition(false, animated);
                presenter->endAppearanceTransition();
            }
            return;
        }
        if (presenterReturns) {
            auto home = first->presenterViewHome_.lock();
            if (home) {
                if (first->presentationContainer_ && first->presentationContainer_->superview() == home) {
                    home->insertSubviewBelowSubview(presenter->view_, first->presentationContainer_);
                } else {
                    home->addSubview(presenter->view_);
                }
            }
        }
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            const auto& c = *it;
            if (c->view_) c->view_->removeFromSuperview();
            if (c->presentationContainer_) c->presentationContainer_->removeFromSuperview();
            c->presentationContainer_.reset();
            c->presented_.reset();
            c->presenting_.reset();
        }
        presenter->presented_.reset();
        if (presenterReturns) presenter->endAppearanceTransition();
        top->endAppearanceTransition();
        // Controllers in the middle of the chain that were still on screen.
        for (const auto& c : chain) {
            if (c == top) continue;
            c->beginAppearanceTransition(false, false);
            c->endAppearanceTransition();
        }
    };
    setup.finished = [completion = std::move(completion)](bool completed) {
        if (completed && completion) completion();
    };

    auto context = std::make_shared<PlatformTransitionContext>(std::move(setup));
    PlatformTransitionContext::attach(context, animator);
    top->beginAppearanceTransition(false, animated);
    if (presenterReturns) presenter->beginAppearanceTransition(true, animated);
    PlatformTransitionContext::run(context, animator, interactor);
}
