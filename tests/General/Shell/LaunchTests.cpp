#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "General/Additions/UIColor+QelEnhanced.h"
#include "General/Application/ZUNShellServices.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "General/RootTabBar/ZUNUITabbarController.h"
#include "General/Router/ZUNAppEventLog.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/StaticFiles/ZUNStaticFilesManager.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "General/Web/URLProtocols/ZUNBundleImageURLProtocol.h"
#include "General/Web/URLProtocols/ZUNHtmlURLProtocol.h"
#include "Platform/CFNetwork/NSURLProtocol.h"
#include "Platform/CoreText/NSAttributeValue.h"
#include "Platform/CoreText/NSShadow.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/ThirdParty/Flurry/Flurry.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UINavigationBar.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UITabBarItem.h"
#include "Platform/UIKit/UIWindow.h"
#include "ShellTestSupport.h"

namespace {

using Lines = std::vector<std::string>;

class ShellLaunch : public ShellTest {
protected:
    std::shared_ptr<ZUNUITabbarController> tabs() const {
        return std::dynamic_pointer_cast<ZUNUITabbarController>(delegate_->window()->rootViewController());
    }
    static void logIn() {
        ZUNLoginManager::manager()->loginDidFinishWithUser(std::make_shared<ZUNLoginUser>("u1", "d1", "t1", "Player"));
    }
};

// The launch as the app event log shows it, on a fresh installation with no
// feature subsystem installed: every step in its order, those without their
// subsystem marked "not available".
// The app event log is a ring of its newest lines: past its capacity the
// oldest go, the others keep their order, and the text's numbers go on
// counting, so the lines that went show as a gap; a clear starts again.
TEST(AppEventLog, KeepsTheNewestLinesInOrder) {
    ZUNAppEventLog log;
    const std::size_t capacity = ZUNAppEventLog::kCapacity;
    for (std::size_t i = 1; i <= capacity + 5; ++i) log.done("event", "step " + std::to_string(i));
    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), capacity);
    for (std::size_t i = 0; i < lines.size(); ++i) ASSERT_EQ(lines[i].step, "step " + std::to_string(i + 6)) << i;
    const std::string text = log.text();
    EXPECT_EQ(text.substr(0, text.find('\n')), "6 event step 6: done");
    EXPECT_NE(text.find(std::to_string(capacity + 5) + " event step " + std::to_string(capacity + 5) + ": done\n"),
              std::string::npos);
    log.failed("store", "drafts", "not saved");
    EXPECT_EQ(log.lines().front().step, "step 7");
    EXPECT_EQ(log.linesOfPhase("store").size(), 1u);

    log.clear();
    EXPECT_TRUE(log.lines().empty());
    log.done("launch", "again");
    EXPECT_EQ(log.text(), "1 launch again: done\n");
}

TEST_F(ShellLaunch, FreshInstallationRunsTheHooksAndEveryStepInOrder) {
    launch();
    EXPECT_EQ(
        stepTable("launch"),
        (Lines{"setupCache: done", "setupURLProtocol: done", "image downloads: done", "installLoginFlowServices: done",
               "window: done", "ZUNAppScanner installedAppsGameCode: not available", "goToDiscoveryIfNeeded: done",
               "rootViewController: done", "GaugewellWrapper setup: done", "makeKeyAndVisible: done"}));
    // The local-page protocol is asked first, the bundle-image one after it.
    const auto protocols = NSURLProtocol::registeredClasses();
    ASSERT_GE(protocols.size(), 2u);
    EXPECT_EQ(protocols[0], NSURLProtocolClass::of<ZUNHtmlURLProtocol>());
    EXPECT_EQ(protocols[1], NSURLProtocolClass::of<ZUNBundleImageURLProtocol>());
    EXPECT_EQ(stepTable("first-launch"), (Lines{"runAtFirstTimeAppLaunch: done"}));
    EXPECT_EQ(stepTable("after-update"),
              (Lines{"copyStaticFilesFromBundle: done", "ZUNSearchManager deleteAllIndexes: done"}));
    EXPECT_EQ(stepTable("every-launch"), (Lines{
                                             "setupStaticFiles: done",
                                             "setupFlurryCrashReport: done",
                                             "logUserData: not needed",
                                             "customizeGlobalUI: done",
                                             "configFilePicker: done",
                                             "configAssetsPickerController: not available",
                                             "checkApplicationVersion: done",
                                             "setupProgressHUD: done",
                                             "preloadStartupModelIconImage: done",
                                             "setupBelfry: done",
                                             "setupNotificationWhenUserChanged: done",
                                             "checkMySpaceData: not available",
                                             "setMySpaceDataUpdateWhenUserChanged: done",
                                             "chatLogin: not available",
                                             "setupSharedDatabase: done",
                                             "tryFixingLoginInvalidIssue: not needed",
                                             "checkFailueUpload: not needed",
                                             "indexAppContent: done",
                                             "setupLoginPresentReward: not available",
                                         }));
    // The order across phases: URL loading, first-launch hook, after-update
    // hook, the every-launch steps, then the window.
    const auto lines = ZUNAppEventLog::shared().lines();
    auto indexOf = [&lines](const std::string& step) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].step == step) return i;
        }
        return lines.size();
    };
    EXPECT_LT(indexOf("setupCache"), indexOf("runAtFirstTimeAppLaunch"));
    EXPECT_LT(indexOf("runAtFirstTimeAppLaunch"), indexOf("copyStaticFilesFromBundle"));
    EXPECT_LT(indexOf("copyStaticFilesFromBundle"), indexOf("setupStaticFiles"));
    EXPECT_LT(indexOf("setupLoginPresentReward"), indexOf("window"));

    auto defaults = NSUserDefaults::standardUserDefaults();
    EXPECT_TRUE(defaults->boolForKey(ZUNHasLaunchAppKey));
    EXPECT_EQ(defaults->stringForKey(ZUNApplicationVersionKey), "1.0.0");
    EXPECT_TRUE(delegate_->window()->isKeyWindow());
    const auto flurry = Flurry::recordedState();
    EXPECT_EQ(flurry.sessionAPIKey, "Q4MXW8RZC2KD6VNH5TLA");
    EXPECT_EQ(flurry.appVersion, "1.0.0");
    ASSERT_EQ(flurry.pageViewTargets.size(), 1u);
    EXPECT_EQ(flurry.pageViewTargets[0].lock(), tabs());
    auto application = UIApplication::sharedApplication();
    ASSERT_EQ(application->requestedUserNotificationSettings().size(), 1u);
    EXPECT_EQ(application->requestedUserNotificationSettings()[0]->types(), 7u);
    EXPECT_EQ(application->remoteNotificationRegistrationRequests(), 1);
}

TEST_F(ShellLaunch, FirstLaunchClearsALoginLeftInTheKeychainLaterLaunchesKeepIt) {
    logIn();
    launch();
    EXPECT_FALSE(ZUNLoginManager::manager()->hasLogin());
    EXPECT_EQ(stepTable("first-launch"), (Lines{"runAtFirstTimeAppLaunch: done"}));

    // The next launch of the app finds the flag the first one left.
    logIn();
    ZUNAppEventLog::shared().clear();
    launch();
    EXPECT_TRUE(ZUNLoginManager::manager()->hasLogin());
    EXPECT_EQ(stepTable("first-launch"), Lines{});
}

// What the hooks stored reaches the disk with the flag and the version that
// say they ran: a restart reads them all from the file.
TEST_F(ShellLaunch, AFirstLaunchLeavesTheHooksFlagsAndWhatTheyStoredOnDisk) {
    launch();
    const auto defaults = NSUserDefaults::standardUserDefaults();
    const NSUserDefaults onDisk(defaults->path());
    EXPECT_TRUE(onDisk.boolForKey(ZUNHasLaunchAppKey));
    EXPECT_EQ(onDisk.stringForKey(ZUNApplicationVersionKey), "1.0.0");
    EXPECT_FALSE(onDisk.dictionaryForKey(ZUNStaticFilesInfoKey).is_null());
    EXPECT_TRUE(defaults->synchronize());
}

TEST_F(ShellLaunch, LaterLaunchKeepsTheLoginAndRunsNeitherHook) {
    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->setBool(true, ZUNHasLaunchAppKey);
    defaults->setObject("1.0.0", ZUNApplicationVersionKey);
    logIn();
    launch();
    EXPECT_TRUE(ZUNLoginManager::manager()->hasLogin());
    EXPECT_EQ(stepTable("first-launch"), Lines{});
    EXPECT_EQ(stepTable("after-update"), Lines{});
    // Both hooks are in the launch's own steps, as not needed.
    const auto launchLines = ZUNAppEventLog::shared().linesOfPhase("launch");
    ASSERT_GT(launchLines.size(), 5u);
    EXPECT_EQ(launchLines[4].step, "runAtFirstTimeAppLaunch");
    EXPECT_EQ(launchLines[4].status, ZUNAppEventLog::Status::NotNeeded);
    EXPECT_EQ(launchLines[5].step, "runAtFirstTimeAfterUpdateApp");
    EXPECT_EQ(launchLines[5].status, ZUNAppEventLog::Status::NotNeeded);
}

// The bundle's static package is installed on the first launch after the
// app version changed, and not on a launch with the version seen before.
TEST_F(ShellLaunch, StaticFilesAreCopiedFromTheBundleWhenTheAppVersionChanges) {
    setBundleVersion("1.1.0");
    setBundleStaticFilesVersion(2);
    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->setBool(true, ZUNHasLaunchAppKey);
    defaults->setObject("1.0.0", ZUNApplicationVersionKey);
    launch();
    EXPECT_EQ(ZUNStaticFilesManager::manager()->currentVersion(), 2);
    EXPECT_EQ(defaults->stringForKey(ZUNApplicationVersionKey), "1.1.0");
    EXPECT_EQ(stepTable("first-launch"), Lines{});
    const auto afterUpdate = stepTable("after-update");
    ASSERT_FALSE(afterUpdate.empty());
    EXPECT_EQ(afterUpdate.front(), "copyStaticFilesFromBundle: done");
}

TEST_F(ShellLaunch, ALaunchWithTheStoredVersionDoesNotCopyTheStaticFiles) {
    setBundleVersion("1.1.0");
    setBundleStaticFilesVersion(2);
    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->setBool(true, ZUNHasLaunchAppKey);
    defaults->setObject("1.1.0", ZUNApplicationVersionKey);
    launch();
    EXPECT_EQ(ZUNStaticFilesManager::manager()->currentVersion(), 0);
    EXPECT_EQ(stepTable("after-update"), Lines{});
}

std::vector<std::string> tabTitles(const std::shared_ptr<UITabBarController>& tabs) {
    std::vector<std::string> titles;
    for (const auto& controller : tabs->viewControllers()) {
        titles.push_back(controller->tabBarItem()->title().value_or("?"));
    }
    return titles;
}

TEST_F(ShellLaunch, TabsAreZoneDiscoveryAndMineWithoutTheMembershipConfiguration) {
    launch();
    auto root = tabs();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(tabTitles(root), (Lines{"专区", "发现", "我"}));
    // The discovery tab asks the screen registry for its page by name.
    ASSERT_EQ(root->viewControllers().size(), 3u);
    auto discovery = std::dynamic_pointer_cast<UINavigationController>(root->viewControllers()[1]);
    ASSERT_NE(discovery, nullptr);
    ASSERT_FALSE(discovery->viewControllers().empty());
    EXPECT_EQ(ZUNScreenRegistry::screenClassName(discovery->viewControllers().front()),
              "ZUNDiscoveryMainViewController");
}

TEST_F(ShellLaunch, TheGlobalLookColoursBarButtonsAndTabTitles) {
    launch();
    auto root = tabs();
    ASSERT_NE(root, nullptr);
    const auto sheet = ZUNStyleSheet::currentStyleSheet();
    for (const auto& controller : root->viewControllers()) {
        SCOPED_TRACE(controller->tabBarItem()->title().value_or("?"));
        const auto item = controller->tabBarItem();
        EXPECT_EQ(NSAttributeValueForName(item->titleTextAttributesForState(UIControlStateNormal),
                                          NSForegroundColorAttributeName),
                  NSAttributeValue(sheet->tabBarTextColor()));
        EXPECT_EQ(NSAttributeValueForName(item->titleTextAttributesForState(UIControlStateSelected),
                                          NSForegroundColorAttributeName),
                  NSAttributeValue(sheet->tabBarSelectedTextColor()));
    }

    // A bar button item on the shown bar of a pushed screen.
    auto navigation = std::dynamic_pointer_cast<UINavigationController>(root->selectedViewController());
    ASSERT_NE(navigation, nullptr);
    navigation->setNavigationBarHidden(false);
    auto screen = std::make_shared<UIViewController>();
    auto send = UIBarButtonItem::initWithTitle("发送", UIBarButtonItemStylePlain, {}, nullptr);
    screen->navigationItem()->setRightBarButtonItem(send);
    navigation->pushViewController(screen, false);
    runUntilIdle();
    const auto normal = send->titleTextAttributesForState(UIControlStateNormal);
    EXPECT_EQ(NSAttributeValueForName(normal, NSForegroundColorAttributeName),
              NSAttributeValue(colorWithHexString("#ffffff")));
    EXPECT_EQ(NSAttributeValueForName(normal, NSFontAttributeName), NSAttributeValue(UIFont::systemFontOfSize(14)));
    EXPECT_EQ(NSAttributeValueForName(send->titleTextAttributesForState(UIControlStateDisabled),
                                      NSForegroundColorAttributeName),
              NSAttributeValue(UIColor::lightGrayColor()));

    // A bar inside the app's own navigation controller that sets no title
    // looks of its own (the controller's bar sets its colour when it loads):
    // white, bold 18, with a shadow of zero offset (black at a third,
    // unblurred: it darkens the letters' edges).
    auto own = ZUNUINavigationController::initWithRootViewController(std::make_shared<UIViewController>());
    auto inside = std::make_shared<UINavigationBar>(CGRectMake(0, 0, 375, 44));
    own->topViewController()->view()->addSubview(inside);
    delegate_->window()->addSubview(own->view());
    const auto title = inside->titleTextAttributes();
    EXPECT_EQ(NSAttributeValueForName(title, NSForegroundColorAttributeName), NSAttributeValue(UIColor::whiteColor()));
    EXPECT_EQ(NSAttributeValueForName(title, NSFontAttributeName), NSAttributeValue(UIFont::boldSystemFontOfSize(18)));
    const auto shadow = NSAttributeValueForName(title, NSShadowAttributeName).object<NSShadow>();
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->shadowOffset(), CGSizeZero);
    EXPECT_EQ(shadow->shadowBlurRadius(), 0);
    EXPECT_EQ(shadow->shadowColor(), nullptr);
}

TEST_F(ShellLaunch, TheMembershipTabIsThirdWhileItsConfigurationIsEnabled) {
    ship("static/config/misc/credit.json", R"({"enabled": true, "url": "https://example.com/credit"})");
    launch();
    EXPECT_EQ(tabTitles(tabs()), (Lines{"专区", "发现", "会员", "我"}));
    EXPECT_EQ(tabs()->tabNameAtIndex(2), "score");
}

TEST_F(ShellLaunch, WithNoGameInstalledAndNobodyLoggedInTheDiscoveryTabIsChosen) {
    ZUNShellServices::shared().installedAppsGameCode = [] { return std::vector<std::string>{}; };
    launch();
    EXPECT_EQ(tabs()->selectedIndex(), 1u);
}

TEST_F(ShellLaunch, WithAPublisherGameInstalledTheFirstTabIsChosen) {
    ZUNShellServices::shared().installedAppsGameCode = [] { return std::vector<std::string>{"g10"}; };
    launch();
    EXPECT_EQ(tabs()->selectedIndex(), 0u);
}

TEST_F(ShellLaunch, ALoggedInUserStartsOnTheFirstTab) {
    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->setBool(true, ZUNHasLaunchAppKey);
    defaults->setObject("1.0.0", ZUNApplicationVersionKey);
    logIn();
    launch();
    EXPECT_EQ(tabs()->selectedIndex(), 0u);
}

TEST_F(ShellLaunch, EnteringTheForegroundClearsTheIconBadgeAndRepeatsTheMySpaceChecks) {
    int cleared = 0;
    ZUNShellServices::shared().clearMySpaceBadges = [&cleared] { ++cleared; };
    launch();
    auto application = UIApplication::sharedApplication();
    application->setApplicationIconBadgeNumber(5);
    application->simulateEnterBackground();
    application->simulateEnterForeground();
    runUntilIdle();
    EXPECT_EQ(application->applicationIconBadgeNumber(), 0);
    EXPECT_EQ(cleared, 2);
    EXPECT_EQ(stepTable("foreground"), Lines{"checkMySpaceData: done"});
}

TEST_F(ShellLaunch, ALogoutClearsNotificationsAndRepeatsTheChecksALoginUpdatesTheReward) {
    int notificationsCleared = 0, checks = 0, rewards = 0;
    auto& services = ZUNShellServices::shared();
    services.clearAllNotifications = [&] { ++notificationsCleared; };
    services.clearMySpaceBadges = [&] { ++checks; };
    services.checkMySpaceNews = [&] { ++checks; };
    services.presentUpdateWhenUserChange = [&] { ++rewards; };
    launch();
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(rewards, 1);
    logIn();
    runUntilIdle();
    EXPECT_EQ(checks, 2);
    EXPECT_EQ(rewards, 2);
    EXPECT_EQ(notificationsCleared, 0);
    ZUNLoginManager::manager()->loginDidFinishWithUser(nullptr);
    runUntilIdle();
    EXPECT_EQ(notificationsCleared, 1);
    EXPECT_EQ(checks, 3);
    EXPECT_EQ(rewards, 2);
}

TEST_F(ShellLaunch, NotificationCategoriesAreRegisteredFromSystem8On) {
    for (const char* version : {"7.1", "8.0"}) {
        SCOPED_TRACE(version);
        PlatformDevice::setSystemVersion(version);
        ZUNShellServices::shared().notificationCategories = [] {
            auto category = std::make_shared<UIMutableUserNotificationCategory>();
            category->setIdentifier("reply");
            return std::vector<std::shared_ptr<UIUserNotificationCategory>>{category};
        };
        delegate_ = std::make_shared<AppDelegate>();
        delegate_->setupBelfry();
        std::vector<std::string> categories;
        for (const auto& settings : UIApplication::sharedApplication()->requestedUserNotificationSettings()) {
            for (const auto& category : settings->categories())
                categories.push_back(category->identifier().value_or(""));
        }
        EXPECT_EQ(categories.empty(), std::string(version) == "7.1");
        if (!categories.empty()) {
            EXPECT_EQ(categories, std::vector<std::string>{"reply"});
        }
    }
}

}  // namespace
