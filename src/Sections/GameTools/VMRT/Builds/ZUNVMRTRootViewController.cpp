#include "Sections/GameTools/VMRT/Builds/ZUNVMRTRootViewController.h"

#include <nlohmann/json.hpp>

#include "General/Analytics/FlurryWrapper.h"
#include "General/Analytics/GaugewellWrapper.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Lists/Tabs/ZUNUISegmentedControl.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIControl.h"
#include "Sections/GameTools/PRXE/Model/NSUserDefaults+PRXE.h"
#include "Sections/GameTools/VMRT/Builds/ZUNVMRTListTableViewController.h"
#include "Sections/GameTools/VMRT/Builds/ZUNVMRTListWrapperViewController.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTListModel.h"
#include "Support/Layout/ConstraintBuilder.h"

std::shared_ptr<ZUNVMRTRootViewController> ZUNVMRTRootViewController::init() {
    std::uint64_t type = ZUNVMRTListTypeLatest;
    if (NSUserDefaultsPRXE::isFirstTimeLaunchVMRT()) {
        NSUserDefaultsPRXE::setFirstTimeLaunchVMRT();
        type = ZUNVMRTListTypeRecommend;
    }
    return initWithType(type);
}

std::shared_ptr<ZUNVMRTRootViewController> ZUNVMRTRootViewController::initWithType(std::uint64_t type) {
    return std::make_shared<ZUNVMRTRootViewController>(type);
}

ZUNVMRTRootViewController::ZUNVMRTRootViewController(std::uint64_t type) : startType_(type) {
    notNeedInitDropDownButton = true;
}

ZUNVMRTRootViewController::~ZUNVMRTRootViewController() = default;

void ZUNVMRTRootViewController::registerScreen() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNScreenRegistry::registerScreen(kScreenName, [](const Json&) -> std::shared_ptr<UIViewController> {
        return ZUNVMRTRootViewController::init();
    });
}

UIStatusBarStyle ZUNVMRTRootViewController::preferredStatusBarStyle() const {
    return UIStatusBarStyleLightContent;
}

std::uint8_t ZUNVMRTRootViewController::preferredNavigationBarStyle() const {
    return ZUNNavigationBarStyleOpaque;
}

void ZUNVMRTRootViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNSegmentedViewController::viewDidLoad();
    setShowGroupSegmentedControlWithType(startType_);
    const CGFloat top = ZUNStyleSheet::currentStyleSheet()->lengthOfNavigationBarHeight();
    for (long k = 0; k < 3; ++k) {
        const NSIndexPath indexPath = NSIndexPath::indexPathForRow(0, k);
        auto wrapper = ZUNVMRTListWrapperViewController::initWithType(static_cast<std::uint64_t>(k));
        addChildViewController(wrapper);
        auto wrapperView = wrapper->view();
        embedView(wrapperView, [top](ConstraintMaker& make, const std::shared_ptr<UIView>& content) {
            make.leading().trailing().bottom().equalTo(content);
            make.top().equalTo(ViewAttribute::top(content)).offset(top);
        });
        wrapper->didMoveToParentViewController(self<UIViewController>());
        wrapperView->setHidden(true);
        subViewControllers_[indexPath] = wrapper;
    }
    setTitles({{"推荐搭配"}, {"玩家搭配"}, {"我的搭配"}});
    setDefaultSegmentIndex(static_cast<std::size_t>(startType_));
    showWrapperAtIndexPath(selectedIndexPath());
}

void ZUNVMRTRootViewController::selectSection(long section) {
    auto control = sectionSegmentedControl();
    if (!control) return;
    control->setSelectedSegmentIndex(section);
    control->sendActionsForControlEvents(UIControlEventValueChanged);
}

void ZUNVMRTRootViewController::switchToIndePath(NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    selectSection(indexPath.section);
}

std::shared_ptr<ZUNVMRTListWrapperViewController> ZUNVMRTRootViewController::wrapperViewControllerAtIndex(
    NSIndexPath indexPath) const {
    ZUN_ASSERT_MAIN_THREAD();
    const auto found = subViewControllers_.find(indexPath);
    return found == subViewControllers_.end() ? nullptr : found->second;
}

void ZUNVMRTRootViewController::selectedIndexPathChanged(NSIndexPath indexPath, NSIndexPath oldIndexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    auto login = ZUNLoginManager::manager();
    if (getTypeFromIndex(indexPath) != ZUNVMRTListTypeMine || login->hasLogin()) {
        showWrapperAtIndexPath(indexPath);
        return;
    }
    std::weak_ptr<ZUNVMRTRootViewController> weak = self<ZUNVMRTRootViewController>();
    login->presentLoginPopUpViewControllerFromViewController(
        self<UIViewController>(),
        [weak, indexPath](const auto&, const auto&) {
            auto root = weak.lock();
            if (!root) return;
            root->showWrapperAtIndexPath(indexPath);
            auto wrapper = root->wrapperViewControllerAtIndex(indexPath);
            if (wrapper && wrapper->listTableViewController() && wrapper->listTableViewController()->loadingView())
                wrapper->listTableViewController()->loadingViewDidTap(
                    *wrapper->listTableViewController()->loadingView());
        },
        [weak, oldIndexPath] {
            if (auto root = weak.lock()) root->selectSection(oldIndexPath.section);
        });
}

void ZUNVMRTRootViewController::showWrapperAtIndexPath(NSIndexPath indexPath) {
    auto wrapper = wrapperViewControllerAtIndex(indexPath);
    if (!wrapper) return;
    auto to = wrapper->view();
    to->setHidden(false);
    if (currentHeroCollectionViewController_ && currentHeroCollectionViewController_ != wrapper) {
        UIView::transitionFromView(
            currentHeroCollectionViewController_->view(), to, ZUNStyleSheet::currentStyleSheet()->transitionDuration(),
            UIViewAnimationOptionTransitionCrossDissolve | UIViewAnimationOptionShowHideTransitionViews, nullptr);
    }
    if (auto superview = to->superview()) superview->bringSubviewToFront(to);
    currentHeroCollectionViewController_ = wrapper;
    const auto page = stringFromIndexPath(indexPath).value_or("");
    const bool loggedIn = ZUNLoginManager::manager()->hasLogin();
    FlurryWrapper::logPVLineupInVMRT(page, loggedIn);
    GaugewellWrapper::logPVLineupInVMRT(page, loggedIn);
}

std::optional<std::string> ZUNVMRTRootViewController::stringFromIndexPath(NSIndexPath indexPath) {
    switch (indexPath.section) {
        case 0:
            return std::string("RECOMMENDED");
        case 1:
            return std::string("USER");
        case 2:
            return std::string("MINE");
        default:
            return std::nullopt;
    }
}

std::uint64_t ZUNVMRTRootViewController::getTypeFromIndex(NSIndexPath indexPath) {
    return static_cast<std::uint64_t>(indexPath.section);
}

bool ZUNVMRTRootViewController::isShowGroupSegmentedControlWithType(std::uint64_t) {
    return false;
}

void ZUNVMRTRootViewController::setShowGroupSegmentedControlWithType(std::uint64_t type) {
    setShowGroupSegmentedControl(isShowGroupSegmentedControlWithType(type));
}
