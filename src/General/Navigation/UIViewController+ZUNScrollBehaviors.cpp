#include "General/Navigation/UIViewController+ZUNScrollBehaviors.h"

#include <algorithm>
#include <vector>

#include "General/Additions/UIImage+QelEnhanced.h"
#include "General/Navigation/UIViewController+ZUNNavigationBarStyle.h"
#include "Platform/CoreText/NSAttributeValue.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSComparisonResult.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/CATransaction.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIVisualEffectView.h"

namespace {

const char kStatusBarObservorKey = 0;  // "ZUNUIViewControllerScrollToDisplayStatusBarBehaviorObservorKey"
const char kFadeDelegatesKey = 0;      // "scroll to hide navigation bar"

using StatusBarObservorRef = std::shared_ptr<ZUNUIViewControllerScrollToDisplayStatusBarBehaviorObservor>;
using FadeDelegates = std::vector<std::shared_ptr<ZUNScrollToHideNavigationBarDelegate>>;

void scrollBehaviorsWithoutActions(const std::function<void()>& change) {
    CATransaction::begin();
    CATransaction::setDisableActions(true);
    change();
    CATransaction::commit();
}

}  // namespace

ZUNUIViewControllerScrollToDisplayStatusBarBehaviorObservor::
    ~ZUNUIViewControllerScrollToDisplayStatusBarBehaviorObservor() {
    if (auto scrollView = targetScrollView.lock()) scrollView->removeObserver(observation);
}

void ZUNUIViewControllerScrollToDisplayStatusBarBehaviorObservor::update() {
    auto scrollView = targetScrollView.lock();
    auto controller = targetViewController.lock();
    if (!scrollView || !containerLayer) return;
    bool shown = scrollView->contentOffset().y > displayOffset;
    bool wasHidden = containerLayer->isHidden();
    containerLayer->setHidden(!shown);
    if (shown && controller) {
        CGRect statusBar = UIApplication::sharedApplication()->statusBarFrame();
        CGRect frame = controller->view()->convertRectFrom(statusBar, nullptr);
        scrollBehaviorsWithoutActions([&] { containerLayer->setFrame(frame); });
        if (auto superlayer = containerLayer->superlayer()) superlayer->addSublayer(containerLayer);
    }
    if (wasHidden != containerLayer->isHidden() && controller) controller->setNeedsStatusBarAppearanceUpdate();
}

void zun_setScrollToDisplayStatusBarBehaviorWithScrollView(UIViewController& controller,
                                                           const std::shared_ptr<UIScrollView>& scrollView,
                                                           const std::shared_ptr<UIColor>& backgroundColor,
                                                           CGFloat displayOffset) {
    if (!scrollView) return;
    auto* existing = controller.associatedValue<StatusBarObservorRef>(&kStatusBarObservorKey);
    StatusBarObservorRef observor = existing ? *existing : nullptr;
    if (!observor || observor->targetScrollView.lock() != scrollView) {
        observor = std::make_shared<ZUNUIViewControllerScrollToDisplayStatusBarBehaviorObservor>();
        observor->targetScrollView = scrollView;
        controller.setAssociatedObject(&kStatusBarObservorKey, observor);
        std::weak_ptr<ZUNUIViewControllerScrollToDisplayStatusBarBehaviorObservor> weak = observor;
        observor->observation = scrollView->addObserver(observor, "contentOffset",
                                                        NSKeyValueObservingOptionNew | NSKeyValueObservingOptionInitial,
                                                        [weak](const PlatformObservedChange&) {
                                                            auto self = weak.lock();
                                                            if (!self) return;
                                                            auto target = self->targetViewController.lock();
                                                            if (target && target->transitionCoordinator())
                                                                return;  // a transition is running
                                                            self->update();
                                                        });
    }
    if (!observor->containerLayer) {
        auto layer = std::make_shared<CALayer>();
        scrollBehaviorsWithoutActions([&] { layer->setBackgroundColor(backgroundColor->CGColor()); });
        controller.view()->layer()->addSublayer(layer);
        observor->containerLayer = layer;
    }
    observor->displayOffset = displayOffset;
    observor->targetViewController = controller.self<UIViewController>();
    observor->update();
}

ZUNScrollToHideNavigationBarDelegate::~ZUNScrollToHideNavigationBarDelegate() {
    if (auto scrollView = targetScrollView.lock()) scrollView->removeObserver(observation);
}

void ZUNScrollToHideNavigationBarDelegate::scrollViewDidScroll() {
    auto scrollView = targetScrollView.lock();
    auto owner = ownerViewController.lock();
    if (!scrollView || !owner) return;
    CGFloat y = scrollView->contentOffset().y;
    CGFloat alpha = std::clamp((y - hideOffset) / (showOffset - hideOffset), CGFloat(0), CGFloat(1));
    if (alpha == currentNavigationBarAlpha) return;
    currentNavigationBarAlpha = alpha;
    auto bar = ownedNavigationBar(*owner);
    if (!bar) return;
    bar->setBackgroundImage(imageWithColor(*navigationBarColor->colorWithAlphaComponent(alpha), CGSizeMake(1, 1)),
                            UIBarMetricsDefault);

    CGFloat largest =
        scrollView->contentSize().height + scrollView->contentInset().bottom - scrollView->bounds().size.height;
    CGFloat limit = std::min(showOffset, largest);
    CGFloat distance = std::clamp(limit - y, CGFloat(0), CGFloat(64));
    CGFloat titleAlpha = std::min(1 - distance / 64, alpha);
    auto item = ownedNavigationItem(*owner);
    if (item && item->titleView()) item->titleView()->setAlpha(titleAlpha);

    NSAttributeDictionary attributes;
    if (auto navigation = owner->navigationController())
        attributes = navigation->navigationBar()->titleTextAttributes();
    auto current = attributes.find(NSForegroundColorAttributeName);
    auto color = current != attributes.end() ? current->second.object<UIColor>() : nullptr;
    if (!color) color = UIColor::blackColor();
    attributes[NSForegroundColorAttributeName] = NSAttributeValue(color->colorWithAlphaComponent(titleAlpha));
    bar->setTitleTextAttributes(std::move(attributes));

    if (PlatformDevice::compareSystemVersion("8.0") == NSOrderedAscending) {
        bar->setTranslucent(alpha < 0.98);
        return;
    }
    bar->setTranslucent(true);
    if (auto blur = navigationBarBlurryBackgroundView(*owner)) blur->setHidden(alpha < 0.95);
    if (alpha >= 0.95) bar->setBackgroundImage(std::make_shared<UIImage>(CGSizeZero, 1), UIBarMetricsDefault);
}

void zun_setHideNavigationBarBehaviorWithScrollView(UIViewController& controller,
                                                    const std::shared_ptr<UIScrollView>& scrollView, CGFloat showOffset,
                                                    CGFloat hideOffset,
                                                    const std::shared_ptr<UIColor>& navigationBarColor) {
    if (!scrollView || showOffset == hideOffset) return;
    auto* existing = controller.associatedValue<FadeDelegates>(&kFadeDelegatesKey);
    if (!existing) {
        controller.setAssociatedObject(&kFadeDelegatesKey, FadeDelegates{});
        existing = controller.associatedValue<FadeDelegates>(&kFadeDelegatesKey);
    }
    std::shared_ptr<ZUNScrollToHideNavigationBarDelegate> fade;
    for (const auto& candidate : *existing) {
        if (candidate->targetScrollView.lock() == scrollView) fade = candidate;
    }
    if (!fade) {
        fade = std::make_shared<ZUNScrollToHideNavigationBarDelegate>();
        fade->ownerViewController = controller.self<UIViewController>();
        fade->targetScrollView = scrollView;
        std::weak_ptr<ZUNScrollToHideNavigationBarDelegate> weak = fade;
        fade->observation =
            scrollView->addObserver(fade, "contentOffset", NSKeyValueObservingOptionNew,
                                    bindWeak(weak, &ZUNScrollToHideNavigationBarDelegate::scrollViewDidScroll));
        existing->push_back(fade);
    }
    fade->showOffset = showOffset;
    fade->hideOffset = hideOffset;
    fade->navigationBarColor = navigationBarColor;
    fade->currentNavigationBarAlpha = -1;
    fade->scrollViewDidScroll();
}

void zun_clearAssociateObject(UIViewController& controller) {
    controller.setAssociatedObject(&kFadeDelegatesKey, std::any());
}
