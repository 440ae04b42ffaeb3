#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/RootTabBar/ZUNUITabbarController.h"
#include "General/StartupConfig/ZUNApplicationVersionChecker.h"
#include "General/StartupConfig/ZUNStartupModel.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/UIKit/PlatformAlertRecorder.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UITabBar.h"
#include "Platform/UIKit/UIView.h"
#include "ShellTestSupport.h"
#include "Support/Model/JSONAdapter.h"

namespace {

using VersionCheck = ShellTest;

std::string versionFile(const Json& ios) {
    return Json{{"iOS", ios}}.dump();
}

// The launch's check (only essential updates) and a checker that announces
// every update, against the running version 1.9.
TEST_F(VersionCheck, Decisions) {
    struct Case {
        const char* label;
        Json ios;
        bool onlyEssential;
        bool upToDate;
        std::vector<std::string> alertButtons;  // empty: no alert
    };
    const Json base{{"cur_version", "1.11"}, {"min_version", "1.10"},
                    {"check", true},         {"name", "2.0"},
                    {"desc", "New"},         {"download_url", "https://store.example.com/app"}};
    auto with = [&base](Json changes) {
        Json ios = base;
        ios.update(changes);
        return ios;
    };
    const Case cases[] = {
        {"below the minimum: forcing", base, true, false, {"确定"}},
        {"without a minimum: not valid", with({{"min_version", nullptr}}), true, true, {}},
        {"without a newest version: not valid", with({{"cur_version", ""}}), true, true, {}},
        {"check off", with({{"check", false}}), true, false, {}},
        {"above the minimum, below the newest, essential only", with({{"min_version", "1.2"}}), true, false, {}},
        {"above the minimum, below the newest, every update",
         with({{"min_version", "1.2"}}),
         false,
         false,
         {"取消", "确定"}},
        {"newest", with({{"min_version", "1.2"}, {"cur_version", "1.9"}}), false, true, {}},
    };
    setBundleVersion("1.9");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto checker = std::make_shared<ZUNApplicationVersionChecker>();
        auto model = JSONAdapter::modelOfClass<ZUNApplicationVersionModel>(Json::parse(versionFile(c.ios)));
        ASSERT_NE(model, nullptr);
        checker->applicationVersionModel = model;
        checker->onlyEssentialUpdate = c.onlyEssential;
        const auto before = PlatformAlertRecorder::visibleAlerts().size();
        EXPECT_EQ(checker->checkApplicationVersion(), c.upToDate);
        const auto alerts = PlatformAlertRecorder::visibleAlerts();
        if (c.alertButtons.empty()) {
            EXPECT_EQ(alerts.size(), before);
            continue;
        }
        ASSERT_EQ(alerts.size(), before + 1);
        const auto record = alerts.back()->alertRecord();
        EXPECT_EQ(record.title, "新版本2.0");
        EXPECT_EQ(record.message, "New");
        EXPECT_EQ(record.buttonTitles, c.alertButtons);
        alerts.back()->tapButtonAtIndex(c.alertButtons.size() == 1 ? 0 : 1);
        runUntilIdle();
    }
}

TEST_F(VersionCheck, AForcingAlertReturnsAfterConfirmingANonForcingOneComesOncePerLaunch) {
    setBundleVersion("1.9");
    auto forcing = std::make_shared<ZUNApplicationVersionChecker>();
    forcing->applicationVersionModel = JSONAdapter::modelOfClass<ZUNApplicationVersionModel>(Json{
        {"iOS",
         {{"cur_version", "2"}, {"min_version", "1.10"}, {"check", true}, {"download_url", "https://s.example.com"}}}});
    forcing->check();
    ASSERT_EQ(PlatformAlertRecorder::visibleAlerts().size(), 1u);
    PlatformAlertRecorder::visibleAlerts().back()->tapButtonAtIndex(0);
    runUntilIdle();
    EXPECT_EQ(UIApplication::sharedApplication()->openedURLs(), std::vector<std::string>{"https://s.example.com"});
    EXPECT_TRUE(PlatformAlertRecorder::visibleAlerts().empty());
    advance(0.1);
    EXPECT_EQ(PlatformAlertRecorder::visibleAlerts().size(), 1u);
    PlatformAlertRecorder::visibleAlerts().back()->tapButtonAtIndex(0);
    runUntilIdle();

    auto gentle = std::make_shared<ZUNApplicationVersionChecker>();
    gentle->onlyEssentialUpdate = false;
    gentle->applicationVersionModel = JSONAdapter::modelOfClass<ZUNApplicationVersionModel>(
        Json{{"iOS", {{"cur_version", "2"}, {"min_version", "1.2"}, {"check", true}}}});
    advance(1);
    const auto shown = PlatformAlertRecorder::visibleAlerts().size();
    gentle->check();
    ASSERT_EQ(PlatformAlertRecorder::visibleAlerts().size(), shown + 1);
    PlatformAlertRecorder::visibleAlerts().back()->tapButtonAtIndex(1);
    advance(1);
    EXPECT_EQ(PlatformAlertRecorder::visibleAlerts().size(), shown);  // not shown again after "确定"
    gentle->check();
    EXPECT_EQ(PlatformAlertRecorder::visibleAlerts().size(), shown);  // once per launch
}

TEST_F(VersionCheck, VersionsCompareNumerically) {
    EXPECT_EQ(ZUNApplicationVersionChecker::compareVersion("1.10", "1.9"), NSOrderedDescending);
    EXPECT_EQ(ZUNApplicationVersionChecker::compareVersion("1.2", "1.2.1"), NSOrderedAscending);
    EXPECT_EQ(ZUNApplicationVersionChecker::compareVersion("1.2", "1.2"), NSOrderedSame);
}

TEST_F(VersionCheck, StartupItemsAndTheirIcons) {
    auto model = JSONAdapter::modelOfClass<ZUNStartupModel>(Json::parse(R"({"iOS": {
        "show_lockpip": true,
        "funcs": {"my": [[{"text": "好友", "icon": "https://i.example.com/1.png", "entry": {"type": "my_friend"}}],
                         [{"text": "礼物", "icon": "https://i.example.com/2.png"}]],
                  "service": [[{"text": "客服"}]]}}})"));
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->isLatchetServiceAvailable());
    EXPECT_TRUE(model->isItemAvaliable("礼物"));
    EXPECT_FALSE(model->isItemAvaliable("客服"));
    ASSERT_EQ(model->myFuncs().size(), 2u);
    EXPECT_EQ(model->myFuncs()[0][0]->entry, (Json{{"type", "my_friend"}}));
    const auto icons = model->myFuncsIconURLs();
    ASSERT_EQ(icons.size(), 2u);
    EXPECT_EQ(icons[1].absoluteString(), "https://i.example.com/2.png");
}

// A badge view for the tab bar's tests: remembers its number and style.
class TestBadge : public UIView {
public:
    unsigned long number = 99;
    int style = 0;
};

class RootTabBar : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        auto& services = ZUNRootTabBarServices::shared();
        services.makeBadgeView = [] { return std::make_shared<TestBadge>(); };
        services.setBadgeNumber = [](const std::shared_ptr<UIView>& view, unsigned long number, int style, bool) {
            auto badge = std::static_pointer_cast<TestBadge>(view);
            badge->number = number;
            badge->style = style;
        };
        services.badgeStyle = [](const std::shared_ptr<UIView>& view) {
            return std::static_pointer_cast<TestBadge>(view)->style;
        };
        services.mySpaceBadgeCounters = [this] { return counters; };
        services.zoneIsFirstTime = [this] { return firstTime; };
        services.zoneSetFirstTime = [this](bool value) { firstTime = value; };
        services.zoneSetLastSpecialArea = [this](const std::optional<std::string>& code) { lastZone = code; };
    }
    std::shared_ptr<ZUNUITabbarController> makeTabs() {
        auto tabs = std::make_shared<ZUNUITabbarController>();
        (void)tabs->view();
        return tabs;
    }
    static std::vector<std::shared_ptr<UIView>> badgesOnBar(const std::shared_ptr<ZUNUITabbarController>& tabs) {
        std::vector<std::shared_ptr<UIView>> badges;
        for (const auto& view : tabs->tabBar()->subviews()) {
            if (std::dynamic_pointer_cast<TestBadge>(view)) badges.push_back(view);
        }
        return badges;
    }
    ZUNRootTabBarServices::BadgeCounters counters;
    bool firstTime = true;
    std::optional<std::string> lastZone;
};

TEST_F(RootTabBar, TheMineBadgeFollowsTheCounters) {
    auto tabs = makeTabs();
    ASSERT_EQ(tabs->notificationBadges().size(), 3u);
    auto mine = std::static_pointer_cast<TestBadge>(tabs->notificationBadges()[2]);
    EXPECT_EQ(mine->tag(), 3002);
    struct Case {
        const char* label;
        ZUNRootTabBarServices::BadgeCounters counters;
        unsigned long number;
        int style;
    };
    ZUNRootTabBarServices::BadgeCounters chats;
    chats.chatBadge = 2;
    chats.friendRequestBadge = 1;
    ZUNRootTabBarServices::BadgeCounters system;
    system.systemNotificationBadge = 1;
    ZUNRootTabBarServices::BadgeCounters upload;
    upload.uploadBadge = 1;
    for (const Case& c :
         {Case{"two chats and a friend request", chats, 3, 1}, Case{"a system notification", system, 1, 0},
          Case{"a failed upload", upload, 1, 0}, Case{"nothing", {}, 0, 0}}) {
        SCOPED_TRACE(c.label);
        counters = c.counters;
        NSNotificationCenter::defaultCenter()->postNotificationName(
            ZUNMySpaceBadgeManagerNotificationBadgeChangedNotification);
        runUntilIdle();
        EXPECT_EQ(mine->number, c.number);
        EXPECT_EQ(mine->style, c.style);
    }
}

// A zone change rebuilds the tabs; the bar then holds one badge per tab,
// whatever the number of tabs before.
TEST_F(RootTabBar, AZoneChangeRebuildsTheTabsWithoutLeavingOldBadges) {
    ship("static/config/misc/credit.json", R"({"enabled": true})");
    auto tabs = makeTabs();
    EXPECT_EQ(badgesOnBar(tabs).size(), 4u);
    // The membership configuration goes away with the next package.
    ship("static/config/misc/credit.json", R"({"enabled": false})");
    NSNotificationCenter::defaultCenter()->postNotificationName(ZUNGoToZoneNotification, nullptr,
                                                                Json{{ZUNGoToZoneNotiificationGameCodeKey, "g10"}});
    runUntilIdle();
    EXPECT_FALSE(firstTime);
    EXPECT_EQ(lastZone, "g10");
    EXPECT_EQ(badgesOnBar(tabs).size(), tabs->viewControllers().size());
    // The zone tab now shows the zone root page.
    auto zone = std::dynamic_pointer_cast<UINavigationController>(tabs->viewControllers()[0]);
    EXPECT_EQ(zone->viewControllers().front(), tabs->specialAreaRootViewController());
}

TEST_F(RootTabBar, TappingTheSelectedTabDoesNothingTheMembershipTabOpensItsPageOnTheFirstTab) {
    ship("static/config/misc/credit.json", R"({"enabled": true, "url": "https://m.example.com", "title": "会员中心"})");
    auto tabs = makeTabs();
    std::string opened;
    ZUNRootTabBarServices::shared().openMembershipPage =
        [&opened](const std::shared_ptr<UINavigationController>&, const std::string& title,
                  const std::optional<std::string>& url) { opened = title + " " + url.value_or(""); };
    EXPECT_FALSE(tabs->simulateTapOnTab(0));
    ZUNLoginManager::manager()->setCurrentUser(std::make_shared<ZUNLoginUser>("u", "d", "t", "n"));
    EXPECT_TRUE(tabs->simulateTapOnTab(2));
    runUntilIdle();
    EXPECT_EQ(tabs->selectedIndex(), 0u);
    EXPECT_EQ(opened, "会员中心 https://m.example.com");
}

}  // namespace
