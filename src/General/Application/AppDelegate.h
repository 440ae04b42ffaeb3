#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/Json.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIResponder.h"

class UITabBarController;
class UIViewController;
class UIWindow;
class ZUNUITabbarController;

inline constexpr const char* ZUNHasLaunchAppKey = "ZUNHasLaunchApp";
inline constexpr const char* ZUNApplicationVersionKey = "ZUNApplicationVersion";

// The application's delegate: the launch frame and its set-up steps, the
// life-cycle events, and the events from outside (opened URLs, quick actions,
// search and hand-off activities, remote notifications and the push token).
//
// Launch (applicationDidFinishLaunchingWithOptions), in order: URL loading,
// the first-launch hook ("ZUNHasLaunchApp"), the after-update hook
// ("ZUNApplicationVersion" against the bundle's short version), the nineteen
// every-launch steps, the window with the root tab bar (page views counted,
// the discovery tab chosen when no publisher game is installed and nobody is
// logged in), the publisher's analytics, the window shown, and a quick action
// from the launch options. Every step is recorded in ZUNAppEventLog; a step
// whose service the composition root did not install (a test, a host that
// installs none) is recorded "not available" and skipped.
//
// Main thread only, as the system delivers these events.
class AppDelegate : public UIResponder, public UIApplicationDelegate {
public:
    AppDelegate();
    ~AppDelegate() override;

    std::shared_ptr<UIWindow> window() const override { return window_; }

    // Life cycle.
    bool applicationDidFinishLaunchingWithOptions(const std::shared_ptr<UIApplication>& application,
                                                  const Json& launchOptions) override;
    void applicationWillEnterForeground(const std::shared_ptr<UIApplication>& application) override;

    // Events from outside.
    bool applicationOpenURLSourceApplicationAnnotation(const std::shared_ptr<UIApplication>& application,
                                                       const NSURL& url,
                                                       const std::optional<std::string>& sourceApplication,
                                                       const Json& annotation) override;
    void applicationPerformActionForShortcutItem(const std::shared_ptr<UIApplication>& application,
                                                 const std::shared_ptr<UIApplicationShortcutItem>& item,
                                                 std::function<void(bool)> completionHandler) override;
    bool applicationContinueUserActivity(
        const std::shared_ptr<UIApplication>& application, const std::shared_ptr<NSUserActivity>& activity,
        std::function<void(const std::vector<std::shared_ptr<NSObject>>&)> restorationHandler) override;
    void applicationDidRegisterForRemoteNotificationsWithDeviceToken(const std::shared_ptr<UIApplication>& application,
                                                                     const NSData& deviceToken) override;
    bool respondsToDidReceiveRemoteNotificationFetchCompletionHandler() const override { return true; }
    void applicationDidReceiveRemoteNotificationFetchCompletionHandler(
        const std::shared_ptr<UIApplication>& application, const Json& userInfo,
        std::function<void(UIBackgroundFetchResult)> completionHandler) override;
    void applicationHandleActionWithIdentifierForRemoteNotification(const std::shared_ptr<UIApplication>& application,
                                                                    const std::string& identifier, const Json& userInfo,
                                                                    std::function<void()> completionHandler) override;
    // The form with the response info of a text-input action.
    bool respondsToHandleActionWithIdentifierForRemoteNotificationWithResponseInfo() const override { return true; }
    void applicationHandleActionWithIdentifierForRemoteNotificationWithResponseInfo(
        const std::shared_ptr<UIApplication>& application, const std::string& identifier, const Json& userInfo,
        const Json& responseInfo, std::function<void()> completionHandler) override;

    // The launch frame's steps, each callable again on its own.
    void setupURLLoadingSystem();
    void setupCache();
    void setupURLProtocol();
    void runAtFirstTimeAppLaunch();
    void runAtFirstTimeAfterUpdateApp();
    void copyStaticFilesFromBundle();
    void runAtEveryTimeAppLaunch();
    void goToDiscoveryIfNeededWhenInController(const std::shared_ptr<UITabBarController>& controller);

    // The every-launch steps, in their order.
    void setupStaticFiles();
    void setupFlurryCrashReport();
    void logUserData();
    void customizeGlobalUI();
    void configFilePicker();
    void configAssetsPickerController();
    void checkApplicationVersion();
    void setupProgressHUD();
    void preloadStartupModelIconImage();
    void setupBelfry();
    void setupNotificationWhenUserChanged();
    void checkMySpaceData();
    void setMySpaceDataUpdateWhenUserChanged();
    void chatLogin();
    void setupSharedDatabase();
    void tryFixingLoginInvalidIssue();
    void checkFailueUpload();
    void indexAppContent();
    void setupLoginPresentReward();

    // Outside events' helpers.
    // The first URL scheme of the Info.plist's URL type named "Default";
    // remembered once found.
    std::optional<std::string> getDefaultUrlType();
    void dismissShareViewController();
    // Answers whether a page opened before returning.
    bool handleHomeScreenQuickActionForShortCutItem(const std::shared_ptr<UIApplicationShortcutItem>& item);

    // The push SDK's app id, and its ticket (the build setting
    // ZUN_BELFRY_TICKET; never log it).
    static std::string belfryAppId();
    static std::string belfryTicket();
    static constexpr std::size_t kImageMemoryLimit = 52428800;
    static constexpr long kConcurrentImageDownloads = 5;
    static constexpr unsigned long kRemoteNotificationTypes = 7;

private:
    std::shared_ptr<ZUNUITabbarController> makeRootController();

    std::shared_ptr<UIWindow> window_;
    std::optional<std::string> defaultURLScheme_;
};
