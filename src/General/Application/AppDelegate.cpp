#include "General/Application/AppDelegate.h"

#include <nlohmann/json.hpp>

#include "General/Account/ZUNAccountScreens.h"
#include "General/Additions/UIColor+QelEnhanced.h"
#include "General/Analytics/FlurryWrapper.h"
#include "General/Analytics/GaugewellWrapper.h"
#include "General/Application/ZUNShellServices.h"
#include "General/Base/Cache/ZUNURLCache.h"
#include "General/Base/Database/ZUNSharedDatabase.h"
#include "General/Base/FilePicker/QWDSFilePicker.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Configuration/ZUNConfigurationReader.h"
#include "General/Controls/ZUNNewsBadgeView.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "General/RootTabBar/ZUNUITabbarController.h"
#include "General/Router/ZUNAppEventLog.h"
#include "General/Router/ZUNEntryHandler.h"
#include "General/Spotlight/ZUNSearchManager.h"
#include "General/StartupConfig/ZUNApplicationVersionChecker.h"
#include "General/StartupConfig/ZUNStartupModel.h"
#include "General/StaticFiles/ZUNStaticFilesManager.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "General/Web/Bridge/ZUNNativeCallWhiteListModel.h"
#include "General/Web/URLProtocols/ZUNBundleImageURLProtocol.h"
#include "General/Web/URLProtocols/ZUNHtmlURLProtocol.h"
#include "General/Web/WebPage/ZUNWebPageScreens.h"
#include "General/Web/WebPage/ZUNWebViewController.h"
#include "Platform/CFNetwork/NSURLCache.h"
#include "Platform/CoreText/NSAttributeValue.h"
#include "Platform/CoreText/NSShadow.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSBundle.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UINavigationBar.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UISearchBar.h"
#include "Platform/UIKit/UIWindow.h"
#include "SDKs/Belfry/Belfry.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailUIRegistration.h"
#include "SDKs/CorvaneCoinrail/UserCenter/CorvaneCoinrailUserCenterRegistration.h"
#include "Support/HUD/ZUNProgressHUD.h"
#include "Support/ImageCache/ZUNImageCache.h"
#include "Support/ImageCache/ZUNWebImageDownloader.h"

namespace {

ZUNAppEventLog& appDelegateLog() {
    return ZUNAppEventLog::shared();
}

std::optional<std::string> appDelegateBundleShortVersion() {
    const auto value = NSBundle::mainBundle()->objectForInfoDictionaryKey("CFBundleShortVersionString");
    if (!value.is_string()) return std::nullopt;
    return value.get<std::string>();
}

}  // namespace

AppDelegate::AppDelegate() = default;
AppDelegate::~AppDelegate() = default;

std::string AppDelegate::belfryAppId() {
    ZUN_ASSERT_MAIN_THREAD();
    return "d07b3e9c26f1a84e5bc39d02";
}

// MARK: - The launch frame

namespace {

// What the shared controls bring to the shell: the progress HUD's look and the
// tab bar's badge views. Only empty slots are filled, so a host (or a test)
// that installed its own keeps it.
void appDelegateInstallControls() {
    auto& shell = ZUNShellServices::shared();
    if (!shell.setupProgressHUD) {
        shell.setupProgressHUD = [] {
            ZUNProgressHUD::setHUDBackgroundColor(UIColor::colorWithWhite(0, 0.8));
            ZUNProgressHUD::setHUDForegroundColor(UIColor::whiteColor());
            ZUNProgressHUD::setFont(ZUNStyleSheet::currentStyleSheet()->fontOfH4());
            ZUNProgressHUD::setSuccessImage(UIImage::imageNamed("ic_notification_success"));
            ZUNProgressHUD::setErrorImage(UIImage::imageNamed("ic_notification_fail"));
        };
    }
    auto& tabBar = ZUNRootTabBarServices::shared();
    if (!tabBar.openMembershipPage) {
        tabBar.openMembershipPage = [](const std::shared_ptr<UINavigationController>& navigation,
                                       const std::string& title, const std::optional<std::string>& url) {
            if (!navigation) return;
            auto page = ZUNWebViewController::init();
            page->setTitle(title);
            page->setHidesBottomBarWhenPushed(true);
            if (url) page->setUrl(*url);
            navigation->pushViewController(page, true);
        };
    }
    if (!tabBar.makeBadgeView) {
        tabBar.makeBadgeView = []() -> std::shared_ptr<UIView> { return std::make_shared<ZUNNewsBadgeView>(); };
        tabBar.setBadgeNumber = [](const std::shared_ptr<UIView>& view, unsigned long number, int style,
                                   bool animated) {
            if (auto badge = std::dynamic_pointer_cast<ZUNNewsBadgeView>(view)) {
                badge->setBadgeNumber(number, style, animated);
            }
        };
        tabBar.badgeStyle = [](const std::shared_ptr<UIView>& view) {
            auto badge = std::dynamic_pointer_cast<ZUNNewsBadgeView>(view);
            return badge ? static_cast<int>(badge->style()) : 0;
        };
    }
}

}  // namespace

bool AppDelegate::applicationDidFinishLaunchingWithOptions(const std::shared_ptr<UIApplication>&,
                                                           const Json& launchOptions) {
    auto& log = appDelegateLog();
    appDelegateInstallControls();
    setupURLLoadingSystem();

    // The login flow's profile services; the login manager needs them before
    // the first login change.
    ZUNAccountScreens::installLoginFlowServices();
    log.done("launch", "installLoginFlowServices");
    ZUNAccountScreens::registerScreens();
    ZUNWebPageScreens::registerScreens();
    // The login SDK's own screens: its welcome banner, the login and account
    // screens, the user centre and the payment screens (which games open; the
    // app itself opens neither).
    CorvaneCoinrailRegisterUI();
    CorvaneCoinrailRegisterUserCenter();
    // Pages opened from outside run in the app only on the white list's sites.
    ZUNEntryHandler::setWebHostTrustPolicy(ZUNNativeCallWhiteListModel::webHostTrustPolicy());
    // Entries other apps may open: the types the white list names, read at
    // each open (unless something installed its own list before the launch).
    if (auto& services = ZUNShellServices::shared(); !services.openAppWithCommonEntryTypes) {
        services.openAppWithCommonEntryTypes = [] {
            auto model = ZUNNativeCallWhiteListModel::currentModel();
            return model ? model->openAppWithCommonEntryTypes() : std::vector<std::string>{};
        };
    }

    // Each hook's keys go to the disk together with the flag or version that
    // says it ran, in one flushed write (by the first synchronize in the hook,
    // or at its end): a launch cut short before then runs the hook again.
    auto defaults = NSUserDefaults::standardUserDefaults();
    if (!defaults->boolForKey(ZUNHasLaunchAppKey)) {
        NSUserDefaults::Batch batch(defaults);
        defaults->setBool(true, ZUNHasLaunchAppKey);
        runAtFirstTimeAppLaunch();
    } else {
        log.record("launch", "runAtFirstTimeAppLaunch", ZUNAppEventLog::Status::NotNeeded, "launched before");
    }

    const auto stored = defaults->stringForKey(ZUNApplicationVersionKey);
    const auto current = appDelegateBundleShortVersion();
    if (!stored || stored != current) {
        NSUserDefaults::Batch batch(defaults);
        if (current) defaults->setObject(*current, ZUNApplicationVersionKey);
        runAtFirstTimeAfterUpdateApp();
    } else {
        log.record("launch", "runAtFirstTimeAfterUpdateApp", ZUNAppEventLog::Status::NotNeeded,
                   "version " + current.value_or("") + " unchanged");
    }

    runAtEveryTimeAppLaunch();

    window_ = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    log.done("launch", "window");
    auto root = makeRootController();
    window_->setRootViewController(root);
    log.done("launch", "rootViewController", "ZUNUITabbarController");
    GaugewellWrapper::setup();
    log.done("launch", "GaugewellWrapper setup");
    window_->makeKeyAndVisible();
    log.done("launch", "makeKeyAndVisible");

    if (PlatformDevice::compareSystemVersion("9.0") != NSOrderedAscending && launchOptions.is_object()) {
        auto found = launchOptions.find(UIApplicationLaunchOptionsShortcutItemKey);
        if (found != launchOptions.end()) {
            if (auto item = UIApplicationShortcutItem::fromLaunchOptionValue(*found)) {
                const bool handled = handleHomeScreenQuickActionForShortCutItem(item);
                log.done("launch", "launch quick action", item->type + (handled ? " handled" : " not handled"));
                return false;
            }
        }
    }
    return true;
}

std::shared_ptr<ZUNUITabbarController> AppDelegate::makeRootController() {
    auto tabs = std::make_shared<ZUNUITabbarController>();
    (void)tabs->view();
    FlurryWrapper::logAllPageViewsForTarget(tabs);
    goToDiscoveryIfNeededWhenInController(tabs);
    return tabs;
}

void AppDelegate::goToDiscoveryIfNeededWhenInController(const std::shared_ptr<UITabBarController>& controller) {
    ZUN_ASSERT_MAIN_THREAD();
    auto& log = appDelegateLog();
    auto& services = ZUNShellServices::shared();
    std::vector<std::string> installed;
    if (services.installedAppsGameCode) {
        installed = services.installedAppsGameCode();
    } else {
        // Without the game scanner no game counts as installed.
        log.notAvailable("launch", "ZUNAppScanner installedAppsGameCode", "no game scanner installed; none counted");
    }
    if (installed.empty() && !ZUNLoginManager::manager()->hasLogin()) {
        controller->setSelectedIndex(1);
        log.done("launch", "goToDiscoveryIfNeeded", "discovery tab selected");
    } else {
        log.record("launch", "goToDiscoveryIfNeeded", ZUNAppEventLog::Status::NotNeeded, "first tab kept");
    }
}

void AppDelegate::applicationWillEnterForeground(const std::shared_ptr<UIApplication>& application) {
    checkMySpaceData();
    application->setApplicationIconBadgeNumber(0);
}

// MARK: - URL loading and the two hooks

void AppDelegate::setupURLLoadingSystem() {
    ZUN_ASSERT_MAIN_THREAD();
    setupCache();
    setupURLProtocol();
    ZUNWebImageDownloader::sharedDownloader()->setMaxConcurrentDownloads(kConcurrentImageDownloads);
    appDelegateLog().done("launch", "image downloads", "at most 5 at a time");
}

void AppDelegate::setupCache() {
    ZUN_ASSERT_MAIN_THREAD();
    NSURLCache::setSharedURLCache(ZUNURLCache::defaultCache());
    ZUNImageCache::sharedImageCache()->setMaxMemoryCost(kImageMemoryLimit);
    appDelegateLog().done("launch", "setupCache");
}

void AppDelegate::setupURLProtocol() {
    ZUN_ASSERT_MAIN_THREAD();
    // Bundle images first, then local pages (the two never claim one URL).
    ZUNBundleImageURLProtocol::initialize();
    NSURLProtocol::registerClass<ZUNBundleImageURLProtocol>();
    NSURLProtocol::registerClass<ZUNHtmlURLProtocol>();
    appDelegateLog().done("launch", "setupURLProtocol");
}

void AppDelegate::runAtFirstTimeAppLaunch() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNLoginManager::manager()->clear();
    appDelegateLog().done("first-launch", "runAtFirstTimeAppLaunch", "login cleared");
}

void AppDelegate::runAtFirstTimeAfterUpdateApp() {
    ZUN_ASSERT_MAIN_THREAD();
    copyStaticFilesFromBundle();
    if (auto search = ZUNSearchManager::manager()) {
        search->deleteAllIndexes();
        appDelegateLog().done("after-update", "ZUNSearchManager deleteAllIndexes");
    } else {
        appDelegateLog().record("after-update", "ZUNSearchManager deleteAllIndexes", ZUNAppEventLog::Status::NotNeeded,
                                "no search index before iOS 9");
    }
}

void AppDelegate::copyStaticFilesFromBundle() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNStaticFilesManager::manager()->copyToDocumentsIfNeeded();
    appDelegateLog().done("after-update", "copyStaticFilesFromBundle");
}

// MARK: - The every-launch steps

void AppDelegate::runAtEveryTimeAppLaunch() {
    ZUN_ASSERT_MAIN_THREAD();
    setupStaticFiles();
    setupFlurryCrashReport();
    logUserData();
    customizeGlobalUI();
    configFilePicker();
    configAssetsPickerController();
    checkApplicationVersion();
    setupProgressHUD();
    preloadStartupModelIconImage();
    setupBelfry();
    setupNotificationWhenUserChanged();
    checkMySpaceData();
    setMySpaceDataUpdateWhenUserChanged();
    chatLogin();
    setupSharedDatabase();
    tryFixingLoginInvalidIssue();
    checkFailueUpload();
    indexAppContent();
    setupLoginPresentReward();
}

void AppDelegate::setupStaticFiles() {
    ZUN_ASSERT_MAIN_THREAD();
    auto manager = ZUNStaticFilesManager::manager();
    manager->setup();
    manager->updateIfNeeded();
    appDelegateLog().done("every-launch", "setupStaticFiles");
}

void AppDelegate::setupFlurryCrashReport() {
    ZUN_ASSERT_MAIN_THREAD();
    Flurry::setCrashReportingEnabled(true);
    Flurry::setAppVersion(appDelegateBundleShortVersion().value_or(""));
    Flurry::startSession(FlurryWrapper::kFlurryAPIKey);
    appDelegateLog().done("every-launch", "setupFlurryCrashReport");
}

void AppDelegate::logUserData() {
    ZUN_ASSERT_MAIN_THREAD();
    auto& log = appDelegateLog();
    auto info = ZUNUserInfoManager::manager()->userInfo();
    if (!ZUNLoginManager::manager()->hasLogin() || !info) {
        log.record("every-launch", "logUserData", ZUNAppEventLog::Status::NotNeeded, "no profile");
        return;
    }
    const auto gender = info->gender;
    std::optional<std::string> letter;
    if (gender == "male") letter = "m";
    if (gender == "female") letter = "f";
    if (letter) {
        FlurryWrapper::setGender(*letter);
        GaugewellWrapper::setGender(gender);
    }
    log.done("every-launch", "logUserData", letter ? "gender " + *letter : "no gender");
}

void AppDelegate::customizeGlobalUI() {
    ZUN_ASSERT_MAIN_THREAD();
    // Bar-button items: in navigation bars white 14-point titles, light grey
    // while disabled; in search bars the sheet's blue tint.
    auto inBars = UIBarButtonItem::appearanceWhenContainedIn({PlatformAppearanceContainerOf<UINavigationBar>()});
    inBars->setTitleTextAttributes(
        NSAttributeDictionary{
            {NSForegroundColorAttributeName, colorWithHexString("#ffffff")},
            {NSFontAttributeName, UIFont::systemFontOfSize(14)},
        },
        UIControlStateNormal);
    inBars->setTitleTextAttributes(
        NSAttributeDictionary{
            {NSForegroundColorAttributeName, UIColor::lightGrayColor()},
            {NSFontAttributeName, UIFont::systemFontOfSize(14)},
        },
        UIControlStateDisabled);
    UIBarButtonItem::appearanceWhenContainedIn({PlatformAppearanceContainerOf<UISearchBar>()})
        ->setTitleTextAttributes(
            NSAttributeDictionary{
                {NSForegroundColorAttributeName, ZUNStyleSheet::currentStyleSheet()->colorOfBlueTint()},
                {NSFontAttributeName, UIFont::systemFontOfSize(14)},
            },
            UIControlStateNormal);
    // Bars inside the app's navigation controller: white bold 18-point
    // titles with a shadow of zero offset; every bar without a hairline.
    auto plain = UINavigationBar::appearance();
    plain->setShadowImage(std::make_shared<UIImage>(CGSize{0, 0}, 1));
    auto own = UINavigationBar::appearanceWhenContainedIn({PlatformAppearanceContainerOf<ZUNUINavigationController>()});
    auto titleShadow = std::make_shared<NSShadow>();
    titleShadow->setShadowOffset(CGSizeZero);
    own->setTitleTextAttributes(NSAttributeDictionary{
        {NSForegroundColorAttributeName, UIColor::whiteColor()},
        {NSFontAttributeName, UIFont::boldSystemFontOfSize(18)},
        {NSShadowAttributeName, titleShadow},
    });
    appDelegateLog().done("every-launch", "customizeGlobalUI", "bar-button items and navigation bars");
}

void AppDelegate::configFilePicker() {
    ZUN_ASSERT_MAIN_THREAD();
    auto reader = ZUNConfigurationReader::reader();
    QWDSFilePicker::setEnvironmentType(reader->boolForKey("FilePickerIsProductionEnvironment") ? 1 : 0);
    const auto project = reader->objectForKey("FilePickerProjectName");
    if (project.is_string()) QWDSFilePicker::setProjectName(project.get<std::string>());
    appDelegateLog().done("every-launch", "configFilePicker");
}

void AppDelegate::configAssetsPickerController() {
    ZUN_ASSERT_MAIN_THREAD();
    auto& services = ZUNShellServices::shared();
    if (!services.configurePhotoPicker) {
        appDelegateLog().notAvailable("every-launch", "configAssetsPickerController", "no photo picker installed");
        return;
    }
    services.configurePhotoPicker();
    appDelegateLog().done("every-launch", "configAssetsPickerController");
}

void AppDelegate::checkApplicationVersion() {
    ZUN_ASSERT_MAIN_THREAD();
    auto checker = std::make_shared<ZUNApplicationVersionChecker>();
    const bool upToDate = checker->checkApplicationVersion();
    appDelegateLog().done("every-launch", "checkApplicationVersion", upToDate ? "up to date" : "update announced");
}

void AppDelegate::setupProgressHUD() {
    ZUN_ASSERT_MAIN_THREAD();
    auto& services = ZUNShellServices::shared();
    if (!services.setupProgressHUD) {
        appDelegateLog().notAvailable("every-launch", "setupProgressHUD", "no progress HUD installed");
        return;
    }
    services.setupProgressHUD();
    appDelegateLog().done("every-launch", "setupProgressHUD");
}

void AppDelegate::preloadStartupModelIconImage() {
    ZUN_ASSERT_MAIN_THREAD();
    if (auto model = ZUNStartupModel::currentModel()) model->preloadIconImage();
    appDelegateLog().done("every-launch", "preloadStartupModelIconImage");
}

void AppDelegate::setupBelfry() {
    ZUN_ASSERT_MAIN_THREAD();
    auto& log = appDelegateLog();
    Belfry::initWithAppId(belfryAppId(), belfryTicket());
    if (PlatformDevice::compareSystemVersion("8.0") == NSOrderedAscending) {
        Belfry::registerForRemoteNotificationTypes(kRemoteNotificationTypes);
        log.done("every-launch", "setupBelfry", "types 7");
        return;
    }
    auto& services = ZUNShellServices::shared();
    std::vector<std::shared_ptr<UIUserNotificationCategory>> categories;
    std::string detail = "types 7";
    if (services.notificationCategories) {
        categories = services.notificationCategories();
    } else {
        detail += "; notification categories not available (the notification dispatcher is not installed)";
    }
    auto application = UIApplication::sharedApplication();
    application->registerUserNotificationSettings(
        std::make_shared<UIUserNotificationSettings>(kRemoteNotificationTypes, std::move(categories)));
    application->registerForRemoteNotifications();
    log.done("every-launch", "setupBelfry", detail);
}

void AppDelegate::setupNotificationWhenUserChanged() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNLoginManager::manager()->addLoginUserDidChangeForTarget(
        self<NSObject>(), [](const std::shared_ptr<ZUNLoginUser>&, const std::shared_ptr<ZUNLoginUser>& newUser) {
            if (newUser) return;
            auto& services = ZUNShellServices::shared();
            if (services.clearAllNotifications) {
                services.clearAllNotifications();
            } else {
                appDelegateLog().notAvailable("event", "clearAllNotifications",
                                              "the notification dispatcher is not installed");
            }
        });
    appDelegateLog().done("every-launch", "setupNotificationWhenUserChanged");
}

void AppDelegate::checkMySpaceData() {
    ZUN_ASSERT_MAIN_THREAD();
    auto& services = ZUNShellServices::shared();
    const bool loggedIn = ZUNLoginManager::manager()->hasLogin();
    const std::string phase = window_ ? "foreground" : "every-launch";
    if (loggedIn) {
        if (!services.checkMySpaceNews) {
            appDelegateLog().notAvailable(phase, "checkMySpaceData", "no my-space checks installed");
            return;
        }
        services.checkMySpaceNews();
    } else {
        if (!services.clearMySpaceBadges) {
            appDelegateLog().notAvailable(phase, "checkMySpaceData", "the my-space checks are not installed");
            return;
        }
        services.clearMySpaceBadges();
    }
    appDelegateLog().done(phase, "checkMySpaceData", loggedIn ? "checks started" : "badges cleared");
}

void AppDelegate::setMySpaceDataUpdateWhenUserChanged() {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<AppDelegate> weak = self<AppDelegate>();
    ZUNLoginManager::manager()->addLoginUserDidChangeForTarget(self<NSObject>(),
                                                               bindWeak(weak, &AppDelegate::checkMySpaceData));
    appDelegateLog().done("every-launch", "setMySpaceDataUpdateWhenUserChanged");
}

void AppDelegate::chatLogin() {
    ZUN_ASSERT_MAIN_THREAD();
    auto& services = ZUNShellServices::shared();
    if (!services.chatLogin) {
        appDelegateLog().notAvailable("every-launch", "chatLogin", "the chat login is not installed");
        return;
    }
    services.chatLogin();
    appDelegateLog().done("every-launch", "chatLogin");
}

void AppDelegate::setupSharedDatabase() {
    ZUN_ASSERT_MAIN_THREAD();
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [] {
        auto database = ZUNSharedDatabase::database();
        database->upgradeTo1_2_6IfNeeded();
        database->syncronizeUserInfos();
    });
    appDelegateLog().done("every-launch", "setupSharedDatabase", "started on a background queue");
}

void AppDelegate::tryFixingLoginInvalidIssue() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!ZUNLoginManager::manager()->hasLogin()) {
        appDelegateLog().record("every-launch", "tryFixingLoginInvalidIssue", ZUNAppEventLog::Status::NotNeeded,
                                "nobody logged in");
        return;
    }
    ZUNHTTPInterfaceManager::manager()->mySpaceGetUserInfoWithSuccess(nullptr, nullptr);
    appDelegateLog().done("every-launch", "tryFixingLoginInvalidIssue", "profile requested");
}

void AppDelegate::checkFailueUpload() {
    ZUN_ASSERT_MAIN_THREAD();
    auto& log = appDelegateLog();
    auto info = ZUNUserInfoManager::manager()->userInfo();
    if (!ZUNLoginManager::manager()->hasLogin()) {
        log.record("every-launch", "checkFailueUpload", ZUNAppEventLog::Status::NotNeeded, "nobody logged in");
        return;
    }
    auto& services = ZUNShellServices::shared();
    if (!services.displayWallUploadCount || !services.setUploadBadge) {
        log.notAvailable("every-launch", "checkFailueUpload", "no display-wall uploads store installed");
        return;
    }
    const std::string userId = info && info->userId ? *info->userId : std::string();
    auto count = services.displayWallUploadCount;
    auto setBadge = services.setUploadBadge;
    // The store is read off the main thread; the badge is set on it.
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [count, setBadge, userId] {
        if (count(userId) > 0) dispatch_async(dispatch_get_main_queue(), [setBadge] { setBadge(1); });
    });
    log.done("every-launch", "checkFailueUpload", "started on a background queue");
}

void AppDelegate::indexAppContent() {
    ZUN_ASSERT_MAIN_THREAD();
    if (auto search = ZUNSearchManager::manager()) {
        search->indexGames();
        appDelegateLog().done("every-launch", "indexAppContent", "games indexed in 5 s");
    } else {
        appDelegateLog().record("every-launch", "indexAppContent", ZUNAppEventLog::Status::NotNeeded,
                                "no search index before iOS 9");
    }
}

void AppDelegate::setupLoginPresentReward() {
    ZUN_ASSERT_MAIN_THREAD();
    auto& services = ZUNShellServices::shared();
    if (!services.presentUpdateWhenUserChange) {
        appDelegateLog().notAvailable("every-launch", "setupLoginPresentReward", "the flower store is not installed");
        return;
    }
    auto update = services.presentUpdateWhenUserChange;
    update();
    ZUNLoginManager::manager()->addLoginUserDidChangeForTarget(
        self<NSObject>(), [update](const std::shared_ptr<ZUNLoginUser>&, const std::shared_ptr<ZUNLoginUser>& newUser) {
            if (newUser) update();
        });
    appDelegateLog().done("every-launch", "setupLoginPresentReward");
}
