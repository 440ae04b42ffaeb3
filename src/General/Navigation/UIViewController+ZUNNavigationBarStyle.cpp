#include "General/Navigation/UIViewController+ZUNNavigationBarStyle.h"

#include "General/Additions/UIColor+QelEnhanced.h"
#include "General/Navigation/UINavigationBar+ZUNJumpBackNavigation.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIVisualEffectView.h"

namespace {

const char kOwnedNavigationBarKey = 0;
const char kOwnedNavigationItemKey = 0;
const char kTargetNavigationControllerKey = 0;
const char kBlurryBackgroundViewKey = 0;
const char kOwnedBarDelegateKey = 0;

template <typename T>
std::shared_ptr<T> barStyleAssociated(const UIViewController& controller, const void* key) {
    auto& object = const_cast<UIViewController&>(controller);
    auto* value = object.associatedValue<std::shared_ptr<T>>(key);
    return value ? *value : nullptr;
}

std::shared_ptr<UIBarButtonItem> barStyleBlankBackItem() {
    return UIBarButtonItem::initWithTitle(" ", UIBarButtonItemStylePlain, std::weak_ptr<NSObject>(), nullptr);
}

std::shared_ptr<UIImage> barStyleBackArrow() {
    auto image = UIImage::imageNamed("btn_back_normal");
    return image ? image->imageWithRenderingMode(UIImageRenderingMode::AlwaysOriginal) : nullptr;
}

}  // namespace

static bool barStyleHasOwnBar(std::uint8_t style) {
    return style == ZUNNavigationBarStyleTransparent || style == ZUNNavigationBarStyleCustom;
}

// A screen's own item is made at initialisation; a style known only once the
// object is complete (a subclass's override) gets it on first need.
static void barStyleEnsureOwnedItem(UIViewController& controller) {
    if (barStyleHasOwnBar(preferredNavigationBarStyle(controller)) && !ownedNavigationItem(controller))
        createOwnedNavigationItem(controller);
}

std::uint8_t preferredNavigationBarStyle(const UIViewController& controller) {
    if (auto* screen = dynamic_cast<const ZUNNavigationBarStyleScreen*>(&controller))
        return screen->preferredNavigationBarStyle();
    return ZUNNavigationBarStyleOpaque;
}

bool shouldShowNavigationBar(std::uint8_t style) {
    return style >= ZUNNavigationBarStyleOpaque && style <= ZUNNavigationBarStyleCustom;
}

void viewControllerInitialize(UIViewController& controller) {
    controller.setHidesBottomBarWhenPushed(true);
    barStyleEnsureOwnedItem(controller);
}

void createOwnedNavigationItem(UIViewController& controller) {
    auto item = std::make_shared<UINavigationItem>();
    item->setBackBarButtonItem(barStyleBlankBackItem());
    setOwnedNavigationItem(controller, item);
}

void viewControllerDidPushed(UIViewController& controller) {
    if (!barStyleHasOwnBar(preferredNavigationBarStyle(controller))) return;
    barStyleEnsureOwnedItem(controller);
    createOwnnedNavigationBar(controller);
}

void createOwnnedNavigationBar(UIViewController& controller) {
    auto self = controller.self<UIViewController>();
    auto navigation = controller.navigationController();
    auto bar = std::make_shared<ZUNUIViewControllerOwnedNavigationBar>(
        CGRectMake(0, 0, UIScreen::mainScreen()->bounds().size.width, 64));
    bar->setOwnerViewController(self);
    zun_setJumpBackNavigationBehaviorForNavigationController(bar, navigation);
    auto delegate = std::make_shared<ZUNNavigationBarStyleNavigationBarDelegate>();
    delegate->targetNavigationController = navigation;
    bar->setDelegate(delegate);
    bar->setAssociatedObject(&kOwnedBarDelegateKey, delegate);
    auto arrow = barStyleBackArrow();
    bar->setBackIndicatorImage(arrow);
    bar->setBackIndicatorTransitionMaskImage(arrow);
    if (navigation && !navigation->childViewControllers().empty() &&
        navigation->childViewControllers().front() != self) {
        auto previous = std::make_shared<UINavigationItem>();
        previous->setBackBarButtonItem(barStyleBlankBackItem());
        bar->pushNavigationItem(previous, false);
    }
    if (auto item = ownedNavigationItem(controller)) bar->pushNavigationItem(item, false);
    setOwnedNavigationBar(controller, bar);
    controller.view()->addSubview(bar);
}

void applyStyleWhenViewWillAppear(UIViewController& controller, bool animated) {
    auto navigation = controller.navigationController();
    if (controller.parentViewController() != std::static_pointer_cast<UIViewController>(navigation)) return;
    setTargetNavigationController(controller, navigation);
    if (navigation)
        navigation->setNavigationBarHidden(!shouldShowNavigationBar(preferredNavigationBarStyle(controller)), animated);
    applyStyleToNavigationBar(controller);
}

void applyStyleWhenViewDidAppear(UIViewController&, bool) {}

void applyStyleWhenViewWillDisappear(UIViewController&, bool) {}

void applyStyleToNavigationBar(UIViewController& controller) {
    auto style = preferredNavigationBarStyle(controller);
    if (style != ZUNNavigationBarStyleTransparent && style != ZUNNavigationBarStyleCustom) return;
    auto bar = ownedNavigationBar(controller);
    if (!bar) return;
    bar->setTranslucent(true);
    if (style == ZUNNavigationBarStyleTransparent) {
        bar->setBackgroundImage(std::make_shared<UIImage>(CGSizeZero, 1), UIBarMetricsDefault);
    } else if (auto* screen = dynamic_cast<ZUNNavigationBarStyleScreen*>(&controller)) {
        screen->applyCustomNavigationBarStyle();
    }
}

std::shared_ptr<UINavigationBar> ownedNavigationBar(const UIViewController& controller) {
    return barStyleAssociated<UINavigationBar>(controller, &kOwnedNavigationBarKey);
}

void setOwnedNavigationBar(UIViewController& controller, std::shared_ptr<UINavigationBar> bar) {
    auto previous = ownedNavigationBar(controller);
    if (previous && previous != bar) previous->removeFromSuperview();
    if (bar) {
        controller.setAssociatedObject(&kOwnedNavigationBarKey, std::move(bar));
    } else {
        controller.setAssociatedObject(&kOwnedNavigationBarKey, std::any());
    }
}

std::shared_ptr<UINavigationItem> ownedNavigationItem(const UIViewController& controller) {
    return barStyleAssociated<UINavigationItem>(controller, &kOwnedNavigationItemKey);
}

void setOwnedNavigationItem(UIViewController& controller, std::shared_ptr<UINavigationItem> item) {
    if (item) {
        controller.setAssociatedObject(&kOwnedNavigationItemKey, std::move(item));
    } else {
        controller.setAssociatedObject(&kOwnedNavigationItemKey, std::any());
    }
}

std::shared_ptr<UINavigationController> targetNavigationController(const UIViewController& controller) {
    auto& object = const_cast<UIViewController&>(controller);
    auto* weak = object.associatedValue<std::weak_ptr<UINavigationController>>(&kTargetNavigationControllerKey);
    return weak ? weak->lock() : nullptr;
}

void setTargetNavigationController(UIViewController& controller,
                                   const std::shared_ptr<UINavigationController>& navigation) {
    controller.setAssociatedObject(&kTargetNavigationControllerKey, std::weak_ptr<UINavigationController>(navigation));
}

std::shared_ptr<UINavigationBar> properNavigationBar(UIViewController& controller) {
    if (auto bar = ownedNavigationBar(controller)) return bar;
    auto navigation = controller.navigationController();
    return navigation ? navigation->navigationBar() : nullptr;
}

std::shared_ptr<UINavigationItem> properNavigationItem(UIViewController& controller) {
    barStyleEnsureOwnedItem(controller);
    if (auto item = ownedNavigationItem(controller)) return item;
    return controller.navigationItem();
}

std::shared_ptr<UIVisualEffectView> navigationBarBlurryBackgroundView(UIViewController& controller) {
    if (auto existing = barStyleAssociated<UIVisualEffectView>(controller, &kBlurryBackgroundViewKey)) return existing;
    auto bar = ownedNavigationBar(controller);
    if (!bar) return nullptr;
    auto blur = ZUNMakeBarBlurryBackgroundView(*bar, 0.4);
    blur->setHidden(true);
    bar->insertSubview(blur, 0);
    controller.setAssociatedObject(&kBlurryBackgroundViewKey, blur);
    return blur;
}

std::shared_ptr<UIVisualEffectView> ZUNMakeBarBlurryBackgroundView(const UINavigationBar& bar, CGFloat tintAlpha) {
    auto blur = std::make_shared<UIVisualEffectView>(UIBlurEffect::effectWithStyle(UIBlurEffectStyle::Dark));
    CGRect bounds = bar.bounds();
    blur->setFrame(CGRectMake(bounds.origin.x, bounds.origin.y - 20, bounds.size.width, bounds.size.height + 20));
    blur->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    blur->setUserInteractionEnabled(false);
    auto tint = std::make_shared<UIView>(blur->bounds());
    tint->setBackgroundColor(colorWithHex(0x272C2F, tintAlpha));
    blur->contentView()->addSubview(tint);
    return blur;
}

std::shared_ptr<UIView> ZUNUIViewControllerOwnedNavigationBar::hitTest(CGPoint point,
                                                                       const std::shared_ptr<UIEvent>& event) {
    auto hit = UINavigationBar::hitTest(point, event);
    if (hit.get() != this || point.x < 100) return hit;
    auto owner = ownerViewController();
    auto* screen = dynamic_cast<ZUNNavigationBarStyleScreen*>(owner.get());
    if (screen && !screen->pointHitInOwnedNavigationBar(point)) return nullptr;
    return hit;
}

bool ZUNNavigationBarStyleNavigationBarDelegate::navigationBarShouldPopItem(const std::shared_ptr<UINavigationBar>&,
                                                                            const std::shared_ptr<UINavigationItem>&) {
    if (auto navigation = targetNavigationController.lock()) navigation->popViewControllerAnimated(true);
    return false;
}
