#include "Sections/Presents/FlowerAccount/ZUNPresentFlowerAccountViewController.h"

#include <algorithm>
#include <limits>

#include <nlohmann/json.hpp>

#include "General/Controls/ZUNNewsBadgeView.h"
#include "General/Lists/Tabs/ZUNUISegmentedControl.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/StyleSheets/Areas/ZUNPresentStyleSheet.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Sections/Presents/FlowerAccount/ZUNPresentFlowerReceivedViewController.h"
#include "Sections/Presents/FlowerAccount/ZUNPresentFlowerRewardedViewController.h"
#include "Sections/Shared/MySpace/Badges/ZUNMySpaceBadgeManager.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNPresentFlowerAccountViewController::ZUNPresentFlowerAccountViewController(bool received)
    : beginWithReceivedFlowerTab(received) {}

ZUNPresentFlowerAccountViewController::~ZUNPresentFlowerAccountViewController() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

std::shared_ptr<ZUNPresentFlowerAccountViewController> ZUNPresentFlowerAccountViewController::initWithReceivedFlowerTab(
    bool received) {
    return std::make_shared<ZUNPresentFlowerAccountViewController>(received);
}

void ZUNPresentFlowerAccountViewController::registerScreen() {
    ZUNScreenRegistry::registerScreen(kScreenName, [](const Json& arguments) -> std::shared_ptr<UIViewController> {
        const bool received = arguments.is_object() && arguments.contains("beginWithReceivedFlowerTab") &&
                              arguments["beginWithReceivedFlowerTab"].is_boolean() &&
                              arguments["beginWithReceivedFlowerTab"].get<bool>();
        return initWithReceivedFlowerTab(received);
    });
}

void ZUNPresentFlowerAccountViewController::viewDidLoad() {
    ZUNUIViewController::viewDidLoad();
    createComponents();
    const long index = beginWithReceivedFlowerTab ? 1 : 0;
    segmentedControl_->setSelectedSegmentIndex(index);
    switchToTabIndex(index);
    NSNotificationCenter::defaultCenter()->addObserver(
        self<ZUNPresentFlowerAccountViewController>(), &ZUNPresentFlowerAccountViewController::badgeChangedNotification,
        "ZUNMySpaceBadgeManagerNotificationBadgeChangedNotification", ZUNMySpaceBadgeManager::manager());
    std::weak_ptr<ZUNPresentFlowerAccountViewController> weakSelf = self<ZUNPresentFlowerAccountViewController>();
    dispatch_async(dispatch_get_main_queue(),
                   bindWeak(weakSelf, &ZUNPresentFlowerAccountViewController::updateReceivedFlowerBadge));
}

void ZUNPresentFlowerAccountViewController::createComponents() {
    const CGFloat width = ZUNPresentStyleSheet::currentStyleSheet()->flowerAccountTitleSegmentedControlSegmentWidth();
    segmentedControl_ = std::make_shared<ZUNUISegmentedControl>(std::vector<std::string>{"可送的鲜花", "已收的鲜花"});
    segmentedControl_->setWidth(width, 0);
    segmentedControl_->setWidth(width, 1);
    segmentedControl_->sizeToFit();
    receivedFlowerBadgeView_ = std::make_shared<ZUNNewsBadgeView>(CGRectZero);
    receivedFlowerBadgeView_->layer()->setZPosition(std::numeric_limits<float>::max());
    segmentedControl_->addSubview(receivedFlowerBadgeView_);
    receivedFlowerBadgeView_->setCenter(CGPointMake(2 * width - 44, 0));
    segmentedControl_->setSelectedSegmentIndex(0);
    std::weak_ptr<ZUNPresentFlowerAccountViewController> weakSelf = self<ZUNPresentFlowerAccountViewController>();
    segmentedControl_->addTarget(
        nullptr, bindWeak(weakSelf, &ZUNPresentFlowerAccountViewController::segmentedControlValueChanged),
        UIControlEventValueChanged);
    navigationItem()->setTitleView(segmentedControl_);

    rewardedViewController_ = std::make_shared<ZUNPresentFlowerRewardedViewController>();
    receivedViewController_ = std::make_shared<ZUNPresentFlowerReceivedViewController>();
    UIView* box = view().get();
    for (const std::shared_ptr<UIViewController>& child :
         std::vector<std::shared_ptr<UIViewController>>{rewardedViewController_, receivedViewController_}) {
        addChildViewController(child);
        view()->addSubview(child->view());
        ConstraintBuilder::make(child->view(), [box](ConstraintMaker& make) { make.edges().equalTo(box); });
        child->didMoveToParentViewController(self<UIViewController>());
    }
}

void ZUNPresentFlowerAccountViewController::switchToTabIndex(long index) {
    const auto& children = childViewControllers();
    for (std::size_t i = 0; i < children.size(); ++i) children[i]->view()->setHidden(static_cast<long>(i) != index);
}

void ZUNPresentFlowerAccountViewController::segmentedControlValueChanged() {
    switchToTabIndex(segmentedControl_->selectedSegmentIndex());
}

void ZUNPresentFlowerAccountViewController::badgeChangedNotification(const NSNotification&) {
    updateReceivedFlowerBadge();
}

void ZUNPresentFlowerAccountViewController::updateReceivedFlowerBadge() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!receivedFlowerBadgeView_) return;
    const auto badge = ZUNMySpaceBadgeManager::manager()->flowerReceivedBadge();
    receivedFlowerBadgeView_->setBadgeNumber(static_cast<std::uint64_t>(std::max<std::int32_t>(badge, 0)), 1, true);
}
