#include "General/RootTabBar/ZUNUITabbarController.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "General/Additions/UIImage+QelEnhanced.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "General/RootTabBar/ZUNUnavailableScreenViewController.h"
#include "General/Router/ZUNAppEventLog.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/StartupConfig/ZUNStartupModel.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSThread.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITabBar.h"
#include "Platform/UIKit/UITabBarItem.h"
#include "Platform/UIKit/UIVisualEffectView.h"

namespace {

// Records "not available" for a part of the tab bar's services once per run.
void rootTabBarReportMissing(const char* part, const char* what) {
    static std::mutex mutex;
    static std::vector<std::string> reported;
    std::lock_guard<std::mutex> lock(mutex);
    for (const auto& name : reported) {
        if (name == part) return;
    }
    reported.emplace_back(part);
    ZUNAppEventLog::shared().notAvailable("event", std::string("tab bar ") + part, what);
}

}  // namespace

ZUNRootTabBarServices& ZUNRootTabBarServices::shared() {
    static ZUNRootTabBarServices services;
    return services;
}

ZUNUITabbarController::ZUNUITabbarController() = default;

ZUNUITabbarController::~ZUNUITabbarController() {
    if (observing_) NSNotificationCenter::defaultCenter()->removeObserver(this);
}

Json ZUNUITabbarController::genTabConfig() {
    ZUN_ASSERT_MAIN_THREAD();
    auto tab = [](const char* title, const char* selected, const char* unselected) {
        return Json{{"tabTitle", title}, {"selectedImage", selected}, {"unselectedImage", unselected}};
    };
    return Json{
        {"zone", tab("专区", "ic_tab_game_pressed", "ic_tab_game_normal")},
        {"discovery", tab("发现", "ic_tab_discover_pressed", "ic_tab_discover_normal")},
        {"score", tab("会员", "ic_tab_diamond_pressed", "ic_tab_diamond_normal")},
        {"my", tab("我", "ic_tab_my_pressed", "ic_tab_my_normal")},
    };
}

std::vector<std::string> ZUNUITabbarController::tabNames() {
    ZUN_ASSERT_MAIN_THREAD();
    auto score = ZUNScoreModel::currentModel();
    if (score && score->enabled) return {"zone", "discovery", "score", "my"};
    return {"zone", "discovery", "my"};
}

std::string ZUNUITabbarController::tabNameAtIndex(unsigned long index) const {
    ZUN_ASSERT_MAIN_THREAD();
    return index < currentTabNames_.size() ? currentTabNames_[index] : std::string();
}

void ZUNUITabbarController::viewDidLoad() {
    UITabBarController::viewDidLoad();
    auto self = this->self<ZUNUITabbarController>();
    setDelegate(self);
    specialAreaRootViewController_ = makeTabScreen("ZUNSpecialAreaRootViewController");
    customize();
    if (PlatformDevice::compareSystemVersion("8.0") != NSOrderedAscending) createBlurryBackgroundView();
    std::weak_ptr<ZUNUITabbarController> weak = self;
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, static_cast<int64_t>(0.2 * NSEC_PER_SEC)),
                   dispatch_get_main_queue(), bindWeak(weak, &ZUNUITabbarController::updateMySpaceTabBadge));
    auto center = NSNotificationCenter::defaultCenter();
    // The badge manager is the only poster of its notification.
    center->addObserver(self, &ZUNUITabbarController::mySpaceBadgeChanged,
                        ZUNMySpaceBadgeManagerNotificationBadgeChangedNotification);
    center->addObserver(self, &ZUNUITabbarController::changeSpecialArea, ZUNGoToZoneNotification);
    observing_ = true;
}

std::shared_ptr<UIViewController> ZUNUITabbarController::makeTabScreen(const std::string& className) {
    if (auto screen = ZUNScreenRegistry::make(className, nullptr)) return screen;
    auto placeholder = std::make_shared<ZUNUnavailableScreenViewController>(className);
    ZUNScreenRegistry::markScreen(placeholder, className);
    return placeholder;
}

void ZUNUITabbarController::customize() {
    ZUN_ASSERT_MAIN_THREAD();
    auto sheet = ZUNStyleSheet::currentStyleSheet();
    auto bar = tabBar();
    bar->setBackgroundImage(imageWithColor(*sheet->tabBarBackgroundColor(), CGSize{1, 1}));
    bar->setShadowImage(imageWithColor(*sheet->tabBarShadowColor(), CGSize{1, sheet->lengthOf1px()}));
    std::vector<std::shared_ptr<UIViewController>> controllers;
    currentTabNames_.clear();
    for (const auto& name : tabNames()) {
        if (auto navigation = genTabByName(name)) {
            controllers.push_back(navigation);
            currentTabNames_.push_back(name);
        }
    }
    setViewControllers(std::move(controllers));
    setupBadgeViews();
}

void ZUNUITabbarController::createBlurryBackgroundView() {
    ZUN_ASSERT_MAIN_THREAD();
    auto bar = tabBar();
    auto effect = std::make_shared<UIVisualEffectView>(UIBlurEffect::effectWithStyle(UIBlurEffectStyle::Dark));
    effect->setFrame(bar->bounds());
    effect->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    effect->setUserInteractionEnabled(false);
    bar->insertSubview(effect, 0);
    auto sheet = ZUNStyleSheet::currentStyleSheet();
    bar->setBackgroundImage(
        imageWithColor(*sheet->tabBarBackgroundColor()->colorWithAlphaComponent(0.7), CGSize{1, 1}));
    bar->setTranslucent(true);
}

std::shared_ptr<UIViewController> ZUNUITabbarController::getTabZoneViewController() {
    ZUN_ASSERT_MAIN_THREAD();
    auto& services = ZUNRootTabBarServices::shared();
    bool firstTime = true;
    if (services.zoneIsFirstTime) {
        firstTime = services.zoneIsFirstTime();
    } else {
        rootTabBarReportMissing("zone show logic", "no zone show logic installed");
    }
    if (firstTime) return makeTabScreen("ZUNSpecialAreaListViewController");
    return specialAreaRootViewController_;
}

std::shared_ptr<ZUNUINavigationController> ZUNUITabbarController::genTabByName(const std::string& name) {
    ZUN_ASSERT_MAIN_THREAD();
    std::shared_ptr<UIViewController> screen;
    if (name == "zone") {
        screen = getTabZoneViewController();
    } else if (name == "discovery") {
        screen = makeTabScreen("ZUNDiscoveryMainViewController");
        if (screen) (void)screen->view();
    } else if (name == "score") {
        scoreViewController_ = std::make_shared<ZUNScoreViewController>();
        ZUNScreenRegistry::markScreen(scoreViewController_, "ZUNScoreViewController");
        screen = scoreViewController_;
    } else if (name == "my") {
        screen = makeTabScreen("ZUNMySpaceMainTableViewController");
    }
    if (!screen) return nullptr;
    const auto config = genTabConfig()[name];
    screen->setTitle(config["tabTitle"].get<std::string>());
    setTabSelectedTabImage(config["selectedImage"].get<std::string>(), config["unselectedImage"].get<std::string>(),
                           screen);
    screen->setHidesBottomBarWhenPushed(false);
    auto navigation = ZUNUINavigationController::initWithRootViewController(screen);
    navigation->setNavigationBarHidden(true);
    // The navigation controller shows the screen's tab item.
    navigation->tabBarItem()->setTitle(screen->tabBarItem()->title());
    navigation->tabBarItem()->setImage(screen->tabBarItem()->image());
    navigation->tabBarItem()->setSelectedImage(screen->tabBarItem()->selectedImage());
    for (const auto state : {UIControlStateNormal, UIControlStateSelected}) {
        navigation->tabBarItem()->setTitleTextAttributes(screen->tabBarItem()->titleTextAttributesForState(state),
                                                         state);
    }
    return navigation;
}

void ZUNUITabbarController::setTabSelectedTabImage(const std::string& selectedImage, const std::string& unSelectedImage,
                                                   const std::shared_ptr<UIViewController>& controller) {
    ZUN_ASSERT_MAIN_THREAD();
    auto item = controller->tabBarItem();
    auto load = [](const std::string& name) -> std::shared_ptr<UIImage> {
        auto image = UIImage::imageNamed(name);
        return image ? image->imageWithRenderingMode(UIImageRenderingModeAlwaysOriginal) : nullptr;
    };
    item->setSelectedImage(load(selectedImage));
    item->setImage(load(unSelectedImage));
    auto sheet = ZUNStyleSheet::currentStyleSheet();
    item->setTitleTextAttributes(NSAttributeDictionary{{NSForegroundColorAttributeName, sheet->tabBarTextColor()}},
                                 UIControlStateNormal);
    item->setTitleTextAttributes(
        NSAttributeDictionary{{NSForegroundColorAttributeName, sheet->tabBarSelectedTextColor()}},
        UIControlStateSelected);
}

void ZUNUITabbarController::setupBadgeViews() {
    ZUN_ASSERT_MAIN_THREAD();
    auto bar = tabBar();
    auto& services = ZUNRootTabBarServices::shared();
    // Every badge the bar holds goes, whatever the number of tabs it was made
    // for (a rebuild from four tabs to three leaves none behind).
    for (const auto& badge : notificationBadges_) {
        if (badge) badge->removeFromSuperview();
    }
    notificationBadges_.clear();
    const auto subviews = bar->subviews();
    for (const auto& view : subviews) {
        if (view->tag() >= kBadgeTagBase && view->tag() < kBadgeTagBase + 100) view->removeFromSuperview();
    }
    if (!services.makeBadgeView) {
        rootTabBarReportMissing("badge view", "no badge view installed");
        return;
    }
    const auto n = viewControllers().size();
    if (n == 0) return;
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    const CGFloat w = bar->bounds().size.width / static_cast<CGFloat>(n);
    for (std::size_t i = 0; i < n; ++i) {
        auto badge = services.makeBadgeView();
        if (!badge) continue;
        badge->setTag(kBadgeTagBase + static_cast<long>(i));
        const CGFloat side = 16 * W / 720;
        const CGFloat left = w * 0.5 + 15 * W / 720 + w * static_cast<CGFloat>(i);
        const CGFloat top = 13 * W / 720;
        badge->setCenter(CGPoint{left + side / 2, top + side / 2});
        notificationBadges_.push_back(badge);
        bar->addSubview(badge);
    }
}

void ZUNUITabbarController::updateMySpaceTabBadge() {
    ZUN_ASSERT_MAIN_THREAD();
    auto& services = ZUNRootTabBarServices::shared();
    ZUNRootTabBarServices::BadgeCounters counters;
    if (services.mySpaceBadgeCounters) {
        counters = services.mySpaceBadgeCounters();
    } else {
        rootTabBarReportMissing("badge counters", "the badge counters are not installed");
    }
    std::size_t mineIndex = 0;
    bool found = false;
    for (std::size_t i = 0; i < currentTabNames_.size(); ++i) {
        if (currentTabNames_[i] == "my") mineIndex = i, found = true;
    }
    if (!found || mineIndex >= notificationBadges_.size() || !services.setBadgeNumber) return;
    const auto& badge = notificationBadges_[mineIndex];
    const long social = counters.chatBadge + counters.friendRequestBadge + counters.flowerReceivedBadge;
    const long notices = counters.messageBadge + counters.systemNotificationBadge + counters.pushBadge;
    if (social > 0) {
        services.setBadgeNumber(badge, static_cast<unsigned long>(social), 1, true);
    } else if (notices > 0 || counters.uploadBadge > 0) {
        services.setBadgeNumber(badge, 1, 0, true);
    } else {
        services.setBadgeNumber(badge, 0, services.badgeStyle ? services.badgeStyle(badge) : 0, true);
    }
}

void ZUNUITabbarController::mySpaceBadgeChanged(const NSNotification&) {
    if (NSThread::isMainThread()) {
        updateMySpaceTabBadge();
        return;
    }
    std::weak_ptr<ZUNUITabbarController> weak = self<ZUNUITabbarController>();
    dispatch_async(dispatch_get_main_queue(), bindWeak(weak, &ZUNUITabbarController::updateMySpaceTabBadge));
}

void ZUNUITabbarController::changeSpecialArea(const NSNotification& notification) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto& info = notification.userInfo();
    bool setFirst = false;
    std::optional<std::string> code;
    if (info.is_object()) {
        auto first = info.find(ZUNGoToZoneNotiificationSetFirstKey);
        if (first != info.end()) setFirst = JsonNumber::isNumber(*first) && JsonNumber::boolValue(*first);
        auto game = info.find(ZUNGoToZoneNotiificationGameCodeKey);
        if (game != info.end() && game->is_string()) code = game->get<std::string>();
    }
    auto& services = ZUNRootTabBarServices::shared();
    if (services.zoneSetFirstTime && services.zoneSetLastSpecialArea) {
        services.zoneSetFirstTime(setFirst);
        services.zoneSetLastSpecialArea(code);
    } else {
        rootTabBarReportMissing("zone show logic", "no zone show logic installed");
    }
    customize();
}

bool ZUNUITabbarController::tabBarControllerShouldSelectViewController(
    const std::shared_ptr<UITabBarController>& tabs, const std::shared_ptr<UIViewController>& controller) {
    return tabs->selectedViewController() != controller;
}

void ZUNUITabbarController::tabBarControllerDidSelectViewController(
    const std::shared_ptr<UITabBarController>&, const std::shared_ptr<UIViewController>& controller) {
    auto navigation = std::dynamic_pointer_cast<UINavigationController>(controller);
    if (!navigation || navigation->viewControllers().empty() || !scoreViewController_ ||
        navigation->viewControllers().front() != scoreViewController_) {
        return;
    }
    std::weak_ptr<ZUNUITabbarController> weak = self<ZUNUITabbarController>();
    auto score = scoreViewController_;
    dispatch_async(dispatch_get_main_queue(), [weak, score] {
        auto tabs = weak.lock();
        if (!tabs) return;
        tabs->setSelectedIndex(0);
        ZUNLoginManager::manager()->checkLoginBeforeExecuteBlock(
            [weak] {
                auto tabs = weak.lock();
                if (!tabs) return;
                auto model = ZUNScoreModel::currentModel();
                const std::string title = model && model->title ? *model->title : std::string("积分");
                auto selected = std::dynamic_pointer_cast<UINavigationController>(tabs->selectedViewController());
                auto& services = ZUNRootTabBarServices::shared();
                if (!services.openMembershipPage) {
                    ZUNAppEventLog::shared().notAvailable("event", "membership page", "no membership page installed");
                    return;
                }
                services.openMembershipPage(selected, title, model ? model->url : std::nullopt);
            },
            score);
    });
}
