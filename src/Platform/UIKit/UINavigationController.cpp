#include "Platform/UIKit/UINavigationController.h"

#include <algorithm>

#include "Platform/UIKit/PlatformTransitionContext.h"
#include "Platform/UIKit/PlatformUIKitLog.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UINavigationBar.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UITabBar.h"
#include "Platform/UIKit/UITabBarController.h"
#include "Platform/UIKit/UIToolbar.h"
#include "Platform/UIKit/UIView.h"

namespace {
constexpr CGFloat statusBarHeight = 20;

bool contains(const std::vector<std::shared_ptr<UIViewController>>& list, const std::shared_ptr<UIViewController>& c) {
    return std::find(list.begin(), list.end(), c) != list.end();
}

// The edge swipe's side of an interactive pop: it keeps the context from the
// start of the transition and finishes or cancels it when the finger lifts.
class PopGestureInteraction : public UIViewControllerInteractiveTransitioning {
public:
    void startInteractiveTransition(const std::shared_ptr<UIViewControllerContextTransitioning>& context) override {
        context_ = context;
    }
    void update(double percent) {
        if (context_) context_->updateInteractiveTransition(percent);
    }
    void end(bool complete) {
        auto context = std::move(context_);
        if (!context) return;
        if (complete) {
            context->finishInteractiveTransition();
            context->completeTransition(true);
        } else {
            context->cancelInteractiveTransition();
            context->completeTransition(false);
        }
    }

private:
    std::shared_ptr<UIViewControllerContextTransitioning> context_;
};

// Starts only where there is something to pop.
class NavigationPopGestureRecognizer : public UIScreenEdgePanGestureRecognizer {
public:
    explicit NavigationPopGestureRecognizer(std::weak_ptr<UINavigationController> navigation)
        : navigation_(std::move(navigation)) {
        setEdges(UIRectEdgeLeft);
    }

protected:
    bool acceptsStart(CGPoint point) const override {
        auto navigation = navigation_.lock();
        return navigation && navigation->viewControllers().size() > 1 && !navigation->isTransitionRunning() &&
               UIScreenEdgePanGestureRecognizer::acceptsStart(point);
    }

private:
    std::weak_ptr<UINavigationController> navigation_;
};

constexpr double kPopFlickVelocity = 500;
}  // namespace

UINavigationController::UINavigationController() = default;
UINavigationController::~UINavigationController() = default;

std::shared_ptr<UINavigationController> UINavigationController::initWithRootViewController(
    const std::shared_ptr<UIViewController>& root) {
    auto navigation = std::make_shared<UINavigationController>();
    if (root) navigation->setViewControllers({root}, false);
    return navigation;
}

std::shared_ptr<UINavigationBar> UINavigationController::navigationBar() {
    if (!navigationBar_) {
        const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
        navigationBar_ =
            std::make_shared<UINavigationBar>(CGRectMake(0, statusBarHeight, width, UINavigationBar::barHeight));
        navigationBar_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
        navigationBar_->setHidden(navigationBarHidden_);
        navigationBar_->platformSetManagingDelegate(
            std::static_pointer_cast<UINavigationBarDelegate>(self<UINavigationController>()));
        updateBarItems();
    }
    return navigationBar_;
}

void UINavigationController::loadView() {
    auto root = std::make_shared<UIView>(UIScreen::mainScreen()->bounds());
    setView(root);
    PlatformAppearanceSuppression quiet;
    if (auto top = topViewController()) {
        auto topView = top->view();
        layoutChild(top);
        topView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        root->addSubview(topView);
    }
    root->addSubview(navigationBar());
    if (toolbar_ || !toolbarHidden_) root->addSubview(toolbar());
    if (auto gesture = interactivePopGestureRecognizer(); gesture->view() != root) root->addGestureRecognizer(gesture);
}

CGFloat UINavigationController::bottomBarsCover(const std::shared_ptr<UIViewController>& controller) {
    CGFloat covered = toolbarHidden_ ? 0 : UIToolbar::kBarHeight;
    // The tab bar shows under this controller unless it, or one pushed
    // between it and the root, hides the bottom bar.
    if (auto tabs = tabBarController(); tabs && controller) {
        bool hidden = false;
        for (size_t i = 0; i < stack_.size(); ++i) {
            if (i > 0) hidden = hidden || stack_[i]->hidesBottomBarWhenPushed();
            if (stack_[i] == controller) break;
        }
        if (!hidden) covered = std::max(covered, tabs->tabBar()->frame().size.height);
    }
    return covered;
}

CGRect UINavigationController::contentFrame(const std::shared_ptr<UIViewController>& controller) {
    CGRect frame = isViewLoaded() ? view()->bounds() : UIScreen::mainScreen()->bounds();
    if (!controller) return frame;
    // A view that does not reach under the bottom bars ends above them.
    if (!(controller->edgesForExtendedLayout() & UIRectEdgeBottom))
        frame.size.height = std::max<CGFloat>(0, frame.size.height - bottomBarsCover(controller));
    if (navigationBarHidden_) return frame;
    // A view that does not reach under the bar (not asked to, or an opaque
    // bar it does not include) starts below it.
    auto bar = navigationBar();
    const bool underBar = (controller->edgesForExtendedLayout() & UIRectEdgeTop) &&
                          (bar->isTranslucent() || controller->extendedLayoutIncludesOpaqueBars());
    if (underBar) return frame;
    const CGFloat barBottom = CGRectGetMaxY(bar->frame());
    frame.origin.y += barBottom;
    frame.size.height = std::max<CGFloat>(0, frame.size.height - barBottom);
    return frame;
}

std::shared_ptr<UIScrollView> UINavigationController::contentScrollView(UIViewController& controller) {
    // The view itself, else its first subview when that is a scroll view,
    // else, when the first subview is the view of one of the controller's
    // children, that child's content scroll view: a page that holds a list's
    // controller first (a comment area, itself holding its table's) has that
    // list adjusted. A later subview, or a scroll view inside a plain view
    // (a text view in a field's frame), never is.
    auto view = controller.view();
    if (auto scrollView = std::dynamic_pointer_cast<UIScrollView>(view)) return scrollView;
    if (view->subviews().empty()) return nullptr;
    const auto& first = view->subviews().front();
    if (auto scrollView = std::dynamic_pointer_cast<UIScrollView>(first)) return scrollView;
    for (const auto& child : controller.childViewControllers()) {
        if (child->isViewLoaded() && child->view() == first) return contentScrollView(*child);
    }
    return nullptr;
}

void UINavigationController::applyBarsCover(const std::shared_ptr<UIViewController>& controller, CGRect frame) {
    if (!controller || !controller->isViewLoaded()) return;
    // How far the bars reach over the view's top, in the container's terms:
    // the navigation bar's bottom (the status bar's when the bar is hidden).
    const CGFloat statusBottom = CGRectGetMaxY(UIApplication::sharedApplication()->statusBarFrame());
    const CGFloat barBottom = navigationBarHidden_ ? 0 : CGRectGetMaxY(navigationBar()->frame());
    const CGFloat coveredTop = std::max<CGFloat>(0, barBottom - frame.origin.y);
    // And over its bottom: the shown toolbar, the tab bar.
    const CGFloat containerBottom =
        isViewLoaded() ? CGRectGetMaxY(this->view()->bounds()) : CGRectGetMaxY(UIScreen::mainScreen()->bounds());
    const CGFloat coveredBottom =
        std::max<CGFloat>(0, bottomBarsCover(controller) - (containerBottom - CGRectGetMaxY(frame)));
    controller->platformSetLayoutGuideLengths(PlatformLayoutGuideLengths{
        std::max<CGFloat>(0, std::max(barBottom, statusBottom) - frame.origin.y), coveredBottom});
    if (!controller->automaticallyAdjustsScrollViewInsets()) return;
    auto scrollView = contentScrollView(*controller);
    if (!scrollView) return;
    // What was added before belongs to the scroll view it was added to.
    if (controller->platformAdjustedScrollView() != scrollView) {
        controller->setPlatformAdjustedScrollView(scrollView);
        controller->setPlatformAdjustedTopInset(0);
        controller->setPlatformAdjustedBottomInset(0);
    }
    const CGFloat deltaTop = coveredTop - controller->platformAdjustedTopInset();
    const CGFloat deltaBottom = coveredBottom - controller->platformAdjustedBottomInset();
    if (deltaTop == 0 && deltaBottom == 0) return;
    UIEdgeInsets inset = scrollView->contentInset();
    inset.top += deltaTop;
    inset.bottom += deltaBottom;
    scrollView->setContentInset(inset);
    UIEdgeInsets indicators = scrollView->scrollIndicatorInsets();
    indicators.top += deltaTop;
    indicators.bottom += deltaBottom;
    scrollView->setScrollIndicatorInsets(indicators);
    // The content keeps its place relative to the new top edge when it rested there.
    CGPoint offset = scrollView->contentOffset();
    if (deltaTop != 0 && offset.y == -(inset.top - deltaTop))
        scrollView->setContentOffset(CGPointMake(offset.x, -inset.top));
    controller->setPlatformAdjustedTopInset(coveredTop);
    controller->setPlatformAdjustedBottomInset(coveredBottom);
}

void UINavigationController::layoutChild(const std::shared_ptr<UIViewController>& controller) {
    if (!controller) return;
    const CGRect frame = contentFrame(controller);
    controller->view()->setFrame(frame);
    applyBarsCover(controller, frame);
}

void UINavigationController::layoutTopViewController() {
    auto top = topViewController();
    if (transitionRunning_ || !isViewLoaded() || !top || !top->isViewLoaded() || top->view()->superview() != view())
        return;
    layoutChild(top);
}

bool UINavigationController::navigationBarShouldPopItem(const std::shared_ptr<UINavigationBar>&,
                                                        const std::shared_ptr<UINavigationItem>& item) {
    // The back button of the top controller's item pops that controller.
    auto top = topViewController();
    if (top && stack_.size() > 1 && item == top->navigationItem()) popViewControllerAnimated(true);
    return true;
}

std::shared_ptr<UIToolbar> UINavigationController::toolbar() {
    if (!toolbar_) {
        const CGRect screen = isViewLoaded() ? view()->bounds() : UIScreen::mainScreen()->bounds();
        toolbar_ = std::make_shared<UIToolbar>(
            CGRectMake(0, CGRectGetMaxY(screen) - UIToolbar::kBarHeight, screen.size.width, UIToolbar::kBarHeight));
        toolbar_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleTopMargin);
        toolbar_->setHidden(toolbarHidden_);
        updateToolbarItems();
        if (isViewLoaded()) view()->addSubview(toolbar_);
    }
    return toolbar_;
}

void UINavigationController::setToolbarHidden(bool hidden, bool) {
    toolbarHidden_ = hidden;
    if (!hidden || toolbar_) toolbar()->setHidden(hidden);
    layoutTopViewController();
}

void UINavigationController::platformToolbarItemsDidChange(const UIViewController& controller) {
    if (topViewController().get() == &controller) updateToolbarItems();
}

void UINavigationController::updateToolbarItems() {
    if (!toolbar_) return;
    auto top = topViewController();
    toolbar_->setItems(top ? top->toolbarItems() : std::vector<std::shared_ptr<UIBarButtonItem>>{});
}

void UINavigationController::setNavigationBarHidden(bool hidden, bool) {
    navigationBarHidden_ = hidden;
    if (navigationBar_) navigationBar_->setHidden(hidden);
    layoutTopViewController();
}

std::shared_ptr<UIScreenEdgePanGestureRecognizer> UINavigationController::interactivePopGestureRecognizer() {
    if (!popGesture_) {
        auto me = self<UINavigationController>();
        popGesture_ = std::make_shared<NavigationPopGestureRecognizer>(me);
        popGesture_->addTarget(me, [weak = std::weak_ptr<UINavigationController>(me)](const auto&) {
            if (auto navigation = weak.lock()) navigation->popGestureChanged();
        });
        if (isViewLoaded()) view()->addGestureRecognizer(popGesture_);
    }
    return popGesture_;
}

void UINavigationController::popGestureChanged() {
    const auto state = popGesture_->state();
    if (state == UIGestureRecognizerStateBegan) {
        if (stack_.size() < 2 || transitionRunning_) return;
        auto interaction = std::make_shared<PopGestureInteraction>();
        popInteraction_ = interaction;
        auto newStack = stack_;
        newStack.pop_back();
        transition(std::move(newStack), UINavigationControllerOperationPop, true, interaction);
        return;
    }
    auto interaction = std::static_pointer_cast<PopGestureInteraction>(popInteraction_);
    if (!interaction) return;
    const CGFloat width = std::max<CGFloat>(1, view()->bounds().size.width);
    const CGFloat moved = popGesture_->translationInView(view()).x;
    if (state == UIGestureRecognizerStateChanged) {
        interaction->update(std::clamp<double>(moved / width, 0, 1));
        return;
    }
    popInteraction_.reset();
    const CGFloat velocity = popGesture_->velocityInView(view()).x;
    const bool complete = state == UIGestureRecognizerStateEnded &&
                          (velocity >= kPopFlickVelocity || (moved >= width / 2 && velocity > -kPopFlickVelocity));
    interaction->end(complete);
}

std::shared_ptr<UIViewController> UINavigationController::topViewController() const {
    return stack_.empty() ? nullptr : stack_.back();
}

std::shared_ptr<UIViewController> UINavigationController::visibleViewController() const {
    auto top = topViewController();
    if (!top) return nullptr;
    auto visible = top;
    while (auto presented = visible->presentedViewController()) visible = presented;
    return visible;
}

std::shared_ptr<UIViewController> UINavigationController::childViewControllerForStatusBarStyle() const {
    return topViewController();
}

std::shared_ptr<UIViewController> UINavigationController::childViewControllerForStatusBarHidden() const {
    return topViewController();
}

std::vector<std::shared_ptr<UIViewController>> UINavigationController::childrenForAppearanceForwarding() const {
    auto top = topViewController();
    if (!top) return {};
    return {top};
}

void UINavigationController::updateBarItems() {
    updateToolbarItems();
    if (!navigationBar_) return;
    std::vector<std::shared_ptr<UINavigationItem>> items;
    for (const auto& controller : stack_) items.push_back(controller->navigationItem());
    navigationBar_->setItems(std::move(items));
}

void UINavigationController::setViewControllers(std::vector<std::shared_ptr<UIViewController>> controllers,
                                                bool animated) {
    std::vector<std::shared_ptr<UIViewController>> unique;
    for (auto& c : controllers) {
        if (c && !contains(unique, c)) unique.push_back(std::move(c));
    }
    const auto operation = !unique.empty() && contains(stack_, unique.back()) && unique.back() != topViewController()
                               ? UINavigationControllerOperationPop
                               : UINavigationControllerOperationPush;
    transition(std::move(unique), operation, animated);
}

void UINavigationController::showViewController(const std::shared_ptr<UIViewController>& controller,
                                                const std::shared_ptr<NSObject>&) {
    pushViewController(controller, true);
}

void UINavigationController::pushViewController(const std::shared_ptr<UIViewController>& controller, bool animated) {
    if (!controller) {
        platformUIKitLog("cannot push a null view controller; ignored");
        return;
    }
    if (std::dynamic_pointer_cast<UINavigationController>(controller)) {
        platformUIKitLog("pushing a navigation controller is not supported; ignored");
        return;
    }
    if (transitionRunning_) {
        pending_.push_back([weak = weak_from_this(), controller, animated] {
            if (auto self = std::static_pointer_cast<UINavigationController>(weak.lock()))
                self->pushViewController(controller, animated);
        });
        return;
    }
    if (contains(stack_, controller)) {
        platformUIKitLog("pushing the same view controller instance more than once is not supported; ignored");
        return;
    }
    auto newStack = stack_;
    newStack.push_back(controller);
    transition(std::move(newStack), UINavigationControllerOperationPush, animated);
}

std::shared_ptr<UIViewController> UINavigationController::popViewControllerAnimated(bool animated) {
    if (stack_.size() < 2) return nullptr;
    auto popped = stack_.back();
    if (transitionRunning_) {
        pending_.push_back([weak = weak_from_this(), animated] {
            if (auto self = std::static_pointer_cast<UINavigationController>(weak.lock()))
                self->popViewControllerAnimated(animated);
        });
        return popped;
    }
    auto newStack = stack_;
    newStack.pop_back();
    transition(std::move(newStack), UINavigationControllerOperationPop, animated);
    return popped;
}

std::vector<std::shared_ptr<UIViewController>> UINavigationController::popToViewController(
    const std::shared_ptr<UIViewController>& controller, bool animated) {
    auto it = std::find(stack_.begin(), stack_.end(), controller);
    if (!controller || it == stack_.end()) {
        platformUIKitLog("popToViewController: the controller is not in the navigation stack; ignored");
        return {};
    }
    std::vector<std::shared_ptr<UIViewController>> popped(it + 1, stack_.end());
    if (popped.empty()) return {};
    if (transitionRunning_) {
        pending_.push_back([weak = weak_from_this(), controller, animated] {
            if (auto self = std::static_pointer_cast<UINavigationController>(weak.lock()))
                self->popToViewController(controller, animated);
        });
        return popped;
    }
    transition(std::vector<std::shared_ptr<UIViewController>>(stack_.begin(), it + 1),
               UINavigationControllerOperationPop, animated);
    return popped;
}

std::vector<std::shared_ptr<UIViewController>> UINavigationController::popToRootViewControllerAnimated(bool animated) {
    if (stack_.empty()) return {};
    return popToViewController(stack_.front(), animated);
}

void UINavigationController::transition(std::vector<std::shared_ptr<UIViewController>> newStack,
                                        UINavigationControllerOperation operation, bool animated,
                                        std::shared_ptr<UIViewControllerInteractiveTransitioning> gesture) {
    if (transitionRunning_) {
        pending_.push_back([weak = weak_from_this(), newStack, operation, animated] {
            if (auto self = std::static_pointer_cast<UINavigationController>(weak.lock()))
                self->transition(newStack, operation, animated);
        });
        return;
    }
    auto me = self<UINavigationController>();
    const auto oldStack = stack_;
    auto from = topViewController();
    auto to = newStack.empty() ? nullptr : newStack.back();
    std::vector<std::shared_ptr<UIViewController>> added, removed;
    for (const auto& c : newStack) {
        if (!contains(oldStack, c)) added.push_back(c);
    }
    for (const auto& c : oldStack) {
        if (!contains(newStack, c)) removed.push_back(c);
    }

    for (const auto& c : removed) c->willMoveToParentViewController(nullptr);
    for (const auto& c : added) addChildViewController(c);
    stack_ = std::move(newStack);
    updateBarItems();

    const bool onScreen = isViewLoaded() && view()->window() &&
                          (appearanceState() == PlatformAppearanceState::appeared ||
                           appearanceState() == PlatformAppearanceState::appearing);
    if (!onScreen || from == to) {
        if (isViewLoaded() && from != to) {
            PlatformAppearanceSuppression quiet;
            if (from && from->isViewLoaded() && from->view()->superview() == view())
                from->view()->removeFromSuperview();
            if (to) {
                layoutChild(to);
                view()->insertSubviewBelowSubview(to->view(), navigationBar());
            }
        }
        for (const auto& c : removed) c->removeFromParentViewController();
        for (const auto& c : added) c->didMoveToParentViewController(me);
        if (auto tabs = tabBarController()) tabs->updateTabBarVisibility();
        return;
    }

    transitionRunning_ = true;
    if (to) to->view();  // loaded before the outgoing controller hears of the change
    auto delegate = delegate_.lock();
    if (delegate && to) delegate->navigationControllerWillShowViewController(me, to, animated);

    std::shared_ptr<UIViewControllerAnimatedTransitioning> animator;
    std::shared_ptr<UIViewControllerInteractiveTransitioning> interactor = gesture;
    if (animated && delegate && from && to) {
        animator = delegate->navigationControllerAnimationControllerForOperation(me, operation, from, to);
        if (animator) {
            if (auto custom = delegate->navigationControllerInteractionControllerForAnimationController(me, animator))
                interactor = custom;
        }
    }
    if (!animator) {
        animator = std::make_shared<PlatformDefaultTransitionAnimator>(
            operation == UINavigationControllerOperationPop ? PlatformDefaultTransitionAnimator::Kind::pop
                                                            : PlatformDefaultTransitionAnimator::Kind::push);
    }

    PlatformTransitionContext::Setup setup;
    setup.from = from;
    setup.to = to;
    setup.fromView = from ? from->view() : nullptr;
    setup.toView = to ? to->view() : nullptr;
    setup.container = view();
    setup.fromInitialFrame = contentFrame(from);
    setup.toFinalFrame = contentFrame(to);
    setup.animated = animated;
    setup.ended = [me, from, to, oldStack, added, removed, animated](bool completed) {
        PlatformAppearanceSuppression quiet;
        auto container = me->view();
        if (!completed) {
            me->stack_ = oldStack;
            me->updateBarItems();
            if (to && to->view()->superview()) to->view()->removeFromSuperview();
            if (from) {
                from->view()->setFrame(me->contentFrame(from));
                if (from->view()->superview() != container) container->addSubview(from->view());
            }
            if (to) {
                to->beginAppearanceTransition(false, animated);
                to->endAppearanceTransition();
            }
            if (from) {
                from->beginAppearanceTransition(true, animated);
                from->endAppearanceTransition();
            }
            for (const auto& c : added) {
                c->willMoveToParentViewController(nullptr);
                c->removeFromParentViewController();
            }
            for (const auto& c : removed) c->didMoveToParentViewController(me);
            me->finishTransition();
            return;
        }
        if (from && from->view()->superview()) from->view()->removeFromSuperview();
        if (to) {
            me->layoutChild(to);
            to->view()->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
            container->insertSubviewBelowSubview(to->view(), me->navigationBar());
        }
        if (from) from->endAppearanceTransition();
        if (to) to->endAppearanceTransition();
        for (const auto& c : removed) c->removeFromParentViewController();
        for (const auto& c : added) c->didMoveToParentViewController(me);
        if (auto tabs = me->tabBarController()) tabs->updateTabBarVisibility();
        if (auto delegate = me->delegate_.lock(); delegate && to)
            delegate->navigationControllerDidShowViewController(me, to, animated);
        me->finishTransition();
    };
    auto context = std::make_shared<PlatformTransitionContext>(std::move(setup));
    PlatformTransitionContext::attach(context, animator);
    if (from) from->beginAppearanceTransition(false, animated);
    if (to) to->beginAppearanceTransition(true, animated);
    // The incoming view is laid out where it will be, with its guides and
    // insets, once viewWillAppear has shown or hidden the bars; the animator
    // then moves it in from wherever it starts.
    if (to) layoutChild(to);
    PlatformAppearanceSuppression quiet;
    PlatformTransitionContext::run(context, animator, interactor);
}

void UINavigationController::finishTransition() {
    transitionRunning_ = false;
    // Waiting changes run in order; one that starts an animated transition
    // leaves the rest waiting for its end.
    while (!transitionRunning_ && !pending_.empty()) {
        auto next = std::move(pending_.front());
        pending_.erase(pending_.begin());
        next();
    }
}
