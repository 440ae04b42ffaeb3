/*
 * Sets up a navigation stack's bar and keeps bar, back button and jump-back in step as screens
 * come and go. Loading the view styles the shared bar and makes the controller its own delegate,
 * so the platform reports each shown screen back here. Pushes, bar visibility and back taps go
 * through overrides that look at the top screen first, since it may have a bar of its own or
 * refuse to leave. The static factories at the end build bar items and use no controller state.
 */
#include "General/Navigation/ZUNUINavigationController.h"

#include "General/Controls/ZUNGuidanceManager.h"
#include "General/Navigation/ZUNGuidanceManager+JumpBackNavigation.h"

#include "General/Additions/UIColor+QelEnhanced.h"
#include "General/Additions/UIImage+QelEnhanced.h"
#include "General/Navigation/UINavigationBar+ZUNJumpBackNavigation.h"
#include "General/Navigation/UIViewController+ZUNNavigationBarStyle.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/NSAttributeValue.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/NSComparisonResult.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIVisualEffectView.h"

std::shared_ptr<ZUNUINavigationController> ZUNUINavigationController::initWithRootViewController(
    const std::shared_ptr<UIViewController>& root) {
    auto navigation = std::make_shared<ZUNUINavigationController>(PassKey<ZUNUINavigationController>());
    // Uses the same push as later screens, so the root is told it was pushed too. A null root
    // gives an empty stack, which the overrides below check for.
    if (root) navigation->pushViewController(root, false);
    return navigation;
}

void ZUNUINavigationController::viewDidLoad() {
    UINavigationController::viewDidLoad();
    customize();
    auto bar = navigationBar();
    bar->setBarTintColor(colorWithHexString("#272C2F"));
    // Starts from the bar's current attributes and replaces the colour alone, so a font or shadow
    // already set survives.
    NSAttributeDictionary attributes = bar->titleTextAttributes();
    attributes[NSForegroundColorAttributeName] = NSAttributeValue(colorWithHexString("#ffffff"));
    bar->setTitleTextAttributes(std::move(attributes));
    // Ascending means the running system is older than 8.0: 7.1 takes the solid branch, while 8.0
    // itself takes the blurred one.
    if (PlatformDevice::compareSystemVersion("8.0") == NSOrderedAscending) {
        bar->setBackgroundImage(imageWithColor(*colorWithHexString("#272C2F"), CGSizeMake(1, 1)), UIBarMetricsDefault);
        bar->setTranslucent(false);
    } else {
        createBlurryBackgroundView();
        // An empty image replaces the bar's standard background, which would otherwise be drawn
        // along with the blur view.
        bar->setBackgroundImage(std::make_shared<UIImage>(CGSizeZero, 1), UIBarMetricsDefault);
        bar->setTranslucent(true);
    }
    zun_setJumpBackNavigationBehaviorForNavigationController(bar, self<UINavigationController>());
    // With just the root on the stack the size is 1 and jump-back starts disabled; the did-show
    // callback updates it after later pushes and pops.
    zun_setJumpBackNavigationBehaviorEnabled(*bar, viewControllers().size() > 1);
    setDelegate(self<ZUNUINavigationController>());
    interactivePopGestureRecognizer()->setDelegate(self<ZUNUINavigationController>());
}

bool ZUNUINavigationController::gestureRecognizerShouldBeRequiredToFailByGestureRecognizer(
    const std::shared_ptr<UIGestureRecognizer>&, const std::shared_ptr<UIGestureRecognizer>&) {
    return true;
}

void ZUNUINavigationController::customize() {
    auto bar = navigationBar();
    bar->setBarTintColor(colorWithHexString("#272C2F"));
    bar->setTintColor(ZUNStyleSheet::currentStyleSheet()->navigationBackArrowColor());
    auto arrow = UIImage::imageNamed("btn_back_normal");
    // Keeps the arrow's own colours; as a template image it would be painted in the bar's tint
    // colour.
    if (arrow) arrow = arrow->imageWithRenderingMode(UIImageRenderingMode::AlwaysOriginal);
    bar->setBackIndicatorImage(arrow);
    // UIKit uses a custom back indicator only when the transition mask is set as well.
    bar->setBackIndicatorTransitionMaskImage(arrow);
}

void ZUNUINavigationController::createBlurryBackgroundView() {
    auto bar = navigationBar();
    auto blur = ZUNMakeBarBlurryBackgroundView(*bar, 0.7);
    // Index 0 puts the blur behind the bar's other subviews, so titles and buttons stay visible.
    bar->insertSubview(blur, 0);
    blurryBackgroundView_ = blur;
}

std::shared_ptr<UIViewController> ZUNUINavigationController::childViewControllerForStatusBarStyle() const {
    // The top screen decides the status bar style; null on an empty stack leaves the decision to
    // this controller.
    return viewControllers().empty() ? nullptr : viewControllers().back();
}

void ZUNUINavigationController::pushViewController(const std::shared_ptr<UIViewController>& controller, bool animated) {
    if (!viewControllers().empty()) {
        // The platform takes a screen's back button from the item of the screen beneath it.
        // Pushing B over A therefore changes A's item, and must do so before the push; a back item
        // A already has is kept.
        auto item = viewControllers().back()->navigationItem();
        if (!item->backBarButtonItem()) item->setBackBarButtonItem(createNavBarButton(" ", {}, nullptr));
    }
    UINavigationController::pushViewController(controller, animated);
    if (!controller) return;
    viewControllerDidPushed(*controller);
    // The pushed screen heard viewWillAppear before its own bar existed: show
    // the bars again now that it does.
    if (ownedNavigationBar(*controller) && topViewController() == controller)
        applyStyleWhenViewWillAppear(*controller, animated);
}

void ZUNUINavigationController::showViewController(const std::shared_ptr<UIViewController>& controller,
                                                   const std::shared_ptr<NSObject>& sender) {
    UINavigationController::showViewController(controller, sender);
    if (controller) applyStyleWhenViewWillAppear(*controller, false);
}

bool ZUNUINavigationController::navigationBarShouldPopItem(const std::shared_ptr<UINavigationBar>& bar,
                                                           const std::shared_ptr<UINavigationItem>& item) {
    if (!viewControllers().empty()) {
        // Asks just the top screen, and only if it implements the interface. A refusal returns
        // before the base class is reached, so nothing is popped.
        if (auto* screen = dynamic_cast<ZUNWillGoBack*>(viewControllers().back().get())) {
            if (!screen->willGoBack()) return false;
        }
    }
    return UINavigationController::navigationBarShouldPopItem(bar, item);
}

std::shared_ptr<UINavigationBar> ZUNUINavigationController::topOwnedNavigationBar() const {
    auto top = topViewController();
    return top ? ownedNavigationBar(*top) : nullptr;
}

void ZUNUINavigationController::setNavigationBarHidden(bool hidden, bool animated) {
    auto owned = topOwnedNavigationBar();
    if (!owned) {
        UINavigationController::setNavigationBarHidden(hidden, animated);
        return;
    }
    // The shared bar goes away even when the caller asks to show a bar, because the top screen's
    // own bar stands in for it. For example, hidden = false leaves the shared bar hidden and the
    // own bar visible. The animated flag affects the shared bar alone; the own bar switches at
    // once.
    UINavigationController::setNavigationBarHidden(true, animated);
    owned->setHidden(hidden);
    if (!hidden) {
        if (auto superview = owned->superview()) superview->bringSubviewToFront(owned);
    }
}

void ZUNUINavigationController::navigationControllerDidShowViewController(
    const std::shared_ptr<UINavigationController>&, const std::shared_ptr<UIViewController>&, bool) {
    // Reads the stack as it is now and ignores the reported controller. Running after each show
    // covers pops as well as pushes, both of which change the depth.
    auto top = topViewController();
    if (!top) return;
    if (auto bar = properNavigationBar(*top))
        zun_setJumpBackNavigationBehaviorEnabled(*bar, viewControllers().size() > 1);
    // Guidance needs at least four screens, so a stack of 3 shows none, and a bar to point at. The
    // own bar is tested separately because the shared bar is hidden while one is in use.
    if (viewControllers().size() > 3 && (ownedNavigationBar(*top) || !isNavigationBarHidden()))
        showJumpBackNavigationGuidanceIfNeeded(*ZUNGuidanceManager::manager());
}

std::shared_ptr<UIBarButtonItem> ZUNUINavigationController::createNavBarButton(const std::string& title,
                                                                               const std::weak_ptr<NSObject>& target,
                                                                               std::function<void()> action) {
    UIBarButtonItem::Action itemAction;
    // Wrapped only when there is something to call: invoking an empty std::function throws. Back
    // items, which pass nullptr, thus get an empty action.
    if (action) itemAction = [action](const std::shared_ptr<UIBarButtonItem>&) { action(); };
    return UIBarButtonItem::initWithTitle(title, UIBarButtonItemStylePlain, target, itemAction);
}

std::shared_ptr<UIBarButtonItem> ZUNUINavigationController::createItemWithNormalImageName(
    const std::string& normalImageName, const std::string& highlightImageName, std::function<void()> action) {
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    auto normal = UIImage::imageNamed(normalImageName);
    // The frame gives the custom view its size in the bar. If the normal image can't be loaded the
    // button is 0 by 0 and can't be seen or tapped.
    button->setFrame(CGRectMake(0, 0, normal ? normal->size().width : 0, normal ? normal->size().height : 0));
    button->setImage(normal, UIControlStateNormal);
    if (!highlightImageName.empty())
        button->setImage(UIImage::imageNamed(highlightImageName), UIControlStateHighlighted);
    if (action) {
        // The handler keeps its own copy of the action, so objects the action captures strongly
        // live as long as the button holds the handler.
        button->addTarget(
            nullptr, [action](const std::shared_ptr<UIControl>&) { action(); }, UIControlEventTouchUpInside);
    }
    return UIBarButtonItem::initWithCustomView(button);
}

std::shared_ptr<UIBarButtonItem> ZUNUINavigationController::createShareBarButtonItemWithTarget(
    const std::weak_ptr<NSObject>&, std::function<void()> action) {
    // Unlike createNavBarButton, which passes its target on, this factory and the next three drop
    // it. An action that must not outlive its owner has to capture that owner weakly and check it.
    return createItemWithNormalImageName("btn_share_normal", "btn_share_pressed", std::move(action));
}

std::shared_ptr<UIBarButtonItem> ZUNUINavigationController::createDeleteBarButtonItemWithTarget(
    const std::weak_ptr<NSObject>&, std::function<void()> action) {
    return createItemWithNormalImageName("btn_delete_normal", "btn_delete_pressed_bg", std::move(action));
}

std::shared_ptr<UIBarButtonItem> ZUNUINavigationController::createEditBarButtonItemWithTarget(
    const std::weak_ptr<NSObject>&, std::function<void()> action) {
    return createItemWithNormalImageName("btn_edit_normal", "btn_edit_pressed", std::move(action));
}

std::shared_ptr<UIBarButtonItem> ZUNUINavigationController::createDotBarButtonItemWithTarget(
    const std::weak_ptr<NSObject>&, std::function<void()> action) {
    return createItemWithNormalImageName("btn_bar_more_normal", "btn_bar_more_pressed", std::move(action));
}

std::shared_ptr<UIBarButtonItem> ZUNUINavigationController::createSearchBarButtonItemWithAction(
    std::function<void()> action) {
    return createItemWithNormalImageName("btn_search_normal", "btn_search_pressed", std::move(action));
}
