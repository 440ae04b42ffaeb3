#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSData.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/UIKit/UIResponder.h"
#include "Platform/UIKit/UIUserNotificationSettings.h"
#include "Platform/UIKit/UIViewController.h"

class NSError;
class NSUserActivity;
class UIApplication;
class UIWindow;

enum UIApplicationState : long {
    UIApplicationStateActive,
    UIApplicationStateInactive,
    UIApplicationStateBackground,
};

using UIBackgroundTaskIdentifier = unsigned long;
inline constexpr UIBackgroundTaskIdentifier UIBackgroundTaskInvalid = 0;

enum UIBackgroundFetchResult : unsigned long {
    UIBackgroundFetchResultNewData,
    UIBackgroundFetchResultNoData,
    UIBackgroundFetchResultFailed,
};

inline constexpr const char* UIApplicationDidFinishLaunchingNotification =
    "UIApplicationDidFinishLaunchingNotification";
inline constexpr const char* UIApplicationDidBecomeActiveNotification = "UIApplicationDidBecomeActiveNotification";
inline constexpr const char* UIApplicationWillResignActiveNotification = "UIApplicationWillResignActiveNotification";
inline constexpr const char* UIApplicationDidEnterBackgroundNotification =
    "UIApplicationDidEnterBackgroundNotification";
inline constexpr const char* UIApplicationWillEnterForegroundNotification =
    "UIApplicationWillEnterForegroundNotification";
inline constexpr const char* UIApplicationWillTerminateNotification = "UIApplicationWillTerminateNotification";
inline constexpr const char* UIApplicationDidReceiveMemoryWarningNotification =
    "UIApplicationDidReceiveMemoryWarningNotification";

inline constexpr const char* UIApplicationUserDidTakeScreenshotNotification =
    "UIApplicationUserDidTakeScreenshotNotification";
inline constexpr const char* UIApplicationWillChangeStatusBarOrientationNotification =
    "UIApplicationWillChangeStatusBarOrientationNotification";
inline constexpr const char* UIApplicationDidChangeStatusBarOrientationNotification =
    "UIApplicationDidChangeStatusBarOrientationNotification";
inline constexpr const char* UIApplicationWillChangeStatusBarFrameNotification =
    "UIApplicationWillChangeStatusBarFrameNotification";
inline constexpr const char* UIApplicationDidChangeStatusBarFrameNotification =
    "UIApplicationDidChangeStatusBarFrameNotification";
// Will: the new orientation; did: the old one (numbers).
inline constexpr const char* UIApplicationStatusBarOrientationUserInfoKey =
    "UIApplicationStatusBarOrientationUserInfoKey";
// Will: the new frame; did: the old one ({"x", "y", "width", "height"}).
inline constexpr const char* UIApplicationStatusBarFrameUserInfoKey = "UIApplicationStatusBarFrameUserInfoKey";

inline constexpr const char* UIApplicationLaunchOptionsURLKey = "UIApplicationLaunchOptionsURLKey";
inline constexpr const char* UIApplicationLaunchOptionsSourceApplicationKey =
    "UIApplicationLaunchOptionsSourceApplicationKey";
inline constexpr const char* UIApplicationLaunchOptionsRemoteNotificationKey =
    "UIApplicationLaunchOptionsRemoteNotificationKey";
// The quick action that launched the app, as UIApplicationShortcutItem's
// launchOptionValue (read it back with fromLaunchOptionValue).
inline constexpr const char* UIApplicationLaunchOptionsShortcutItemKey = "UIApplicationLaunchOptionsShortcutItemKey";
inline constexpr const char* UIApplicationLaunchOptionsUserActivityDictionaryKey =
    "UIApplicationLaunchOptionsUserActivityDictionaryKey";
inline constexpr const char* UIApplicationOpenURLOptionsSourceApplicationKey =
    "UIApplicationOpenURLOptionsSourceApplicationKey";
inline constexpr const char* UIApplicationOpenURLOptionsAnnotationKey = "UIApplicationOpenURLOptionsAnnotationKey";
// The address of the app's own page in the system's Settings (always
// openable).
inline constexpr const char* UIApplicationOpenSettingsURLString = "app-settings:";

// A home-screen quick action.
class UIApplicationShortcutItem : public NSObject {
public:
    UIApplicationShortcutItem(std::string type, std::string localizedTitle,
                              std::optional<std::string> localizedSubtitle = std::nullopt,
                              std::optional<std::string> iconName = std::nullopt, Json userInfo = nullptr)
        : type(std::move(type)),
          localizedTitle(std::move(localizedTitle)),
          localizedSubtitle(std::move(localizedSubtitle)),
          iconName(std::move(iconName)),
          userInfo(std::move(userInfo)) {}

    std::string type;
    std::string localizedTitle;
    std::optional<std::string> localizedSubtitle;
    std::optional<std::string> iconName;  // a template image of the bundle
    Json userInfo;

    // The item as a launch-option value: {"type", "localizedTitle",
    // "localizedSubtitle", "iconName", "userInfo"} (absent parts left out).
    Json launchOptionValue() const;
    // Null unless value is an object with a text "type" and a text
    // "localizedTitle".
    static std::shared_ptr<UIApplicationShortcutItem> fromLaunchOptionValue(const Json& value);
};

// The application's delegate: launch, state changes, URLs, quick actions,
// user activities and notifications. Every method is optional. Methods are
// named after their whole selectors (most share the first keyword
// "application"); where UIKit asks whether a method exists, respondsTo…
// answers.
class UIApplicationDelegate {
public:
    virtual ~UIApplicationDelegate() = default;

    // The app's main window, if it keeps one.
    virtual std::shared_ptr<UIWindow> window() const { return nullptr; }

    virtual bool applicationWillFinishLaunchingWithOptions(const std::shared_ptr<UIApplication>&, const Json&) {
        return true;
    }
    virtual bool applicationDidFinishLaunchingWithOptions(const std::shared_ptr<UIApplication>&, const Json&) {
        return true;
    }
    virtual void applicationDidBecomeActive(const std::shared_ptr<UIApplication>&) {}
    virtual void applicationWillResignActive(const std::shared_ptr<UIApplication>&) {}
    virtual void applicationDidEnterBackground(const std::shared_ptr<UIApplication>&) {}
    virtual void applicationWillEnterForeground(const std::shared_ptr<UIApplication>&) {}
    virtual void applicationWillTerminate(const std::shared_ptr<UIApplication>&) {}
    virtual void applicationDidReceiveMemoryWarning(const std::shared_ptr<UIApplication>&) {}

    // application:openURL:options: (preferred when implemented), else
    // application:openURL:sourceApplication:annotation:. Default: not handled.
    virtual bool respondsToOpenURLOptions() const { return false; }
    virtual bool applicationOpenURLOptions(const std::shared_ptr<UIApplication>&, const NSURL&, const Json& options) {
        (void)options;
        return false;
    }
    virtual bool applicationOpenURLSourceApplicationAnnotation(const std::shared_ptr<UIApplication>&, const NSURL&,
                                                               const std::optional<std::string>& sourceApplication,
                                                               const Json& annotation) {
        (void)sourceApplication, (void)annotation;
        return false;
    }

    // Default: completion(false).
    virtual void applicationPerformActionForShortcutItem(const std::shared_ptr<UIApplication>&,
                                                         const std::shared_ptr<UIApplicationShortcutItem>&,
                                                         std::function<void(bool)> completionHandler) {
        if (completionHandler) completionHandler(false);
    }
    // Answers whether the app handled the activity.
    virtual bool applicationContinueUserActivity(const std::shared_ptr<UIApplication>&,
                                                 const std::shared_ptr<NSUserActivity>&,
                                                 std::function<void(const std::vector<std::shared_ptr<NSObject>>&)>) {
        return false;
    }

    virtual void applicationDidRegisterUserNotificationSettings(const std::shared_ptr<UIApplication>&,
                                                                const std::shared_ptr<UIUserNotificationSettings>&) {}
    virtual void applicationDidRegisterForRemoteNotificationsWithDeviceToken(const std::shared_ptr<UIApplication>&,
                                                                             const NSData& deviceToken) {
        (void)deviceToken;
    }
    virtual void applicationDidFailToRegisterForRemoteNotificationsWithError(const std::shared_ptr<UIApplication>&,
                                                                             const std::shared_ptr<NSError>&) {}
    // application:didReceiveRemoteNotification:fetchCompletionHandler: is
    // called instead of the plain form when implemented.
    virtual bool respondsToDidReceiveRemoteNotificationFetchCompletionHandler() const { return false; }
    virtual void applicationDidReceiveRemoteNotificationFetchCompletionHandler(
        const std::shared_ptr<UIApplication>&, const Json& userInfo,
        std::function<void(UIBackgroundFetchResult)> completionHandler) {
        (void)userInfo;
        if (completionHandler) completionHandler(UIBackgroundFetchResultNoData);
    }
    virtual void applicationDidReceiveRemoteNotification(const std::shared_ptr<UIApplication>&, const Json& userInfo) {
        (void)userInfo;
    }
    // application:handleActionWithIdentifier:forRemoteNotification:
    // withResponseInfo:completionHandler: is called instead of the form
    // without response info when implemented. Default: completion().
    virtual bool respondsToHandleActionWithIdentifierForRemoteNotificationWithResponseInfo() const { return false; }
    virtual void applicationHandleActionWithIdentifierForRemoteNotificationWithResponseInfo(
        const std::shared_ptr<UIApplication>&, const std::string& identifier, const Json& userInfo,
        const Json& responseInfo, std::function<void()> completionHandler) {
        (void)identifier, (void)userInfo, (void)responseInfo;
        if (completionHandler) completionHandler();
    }
    // Default: completion().
    virtual void applicationHandleActionWithIdentifierForRemoteNotification(const std::shared_ptr<UIApplication>&,
                                                                            const std::string& identifier,
                                                                            const Json& userInfo,
                                                                            std::function<void()> completionHandler) {
        (void)identifier, (void)userInfo;
        if (completionHandler) completionHandler();
    }
};

// The running app: its delegate, state, badge, quick actions, and what it
// asked of the system (URLs to open, notification registration), recorded.
// Nothing is granted unless a test or the app host says so: openURL and
// canOpenURL answer false for schemes without a registered handler; no device
// token arrives unless simulateRemoteNotificationRegistration is called.
//
// The simulate… methods are the system's side, for tests and the app host.
class UIApplication : public UIResponder {
public:
    static std::shared_ptr<UIApplication> sharedApplication();

    // Strong, as the app's main entry keeps it.
    const std::shared_ptr<UIApplicationDelegate>& delegate() const { return delegate_; }
    void setDelegate(std::shared_ptr<UIApplicationDelegate> delegate) { delegate_ = std::move(delegate); }
    UIApplicationState applicationState() const { return state_; }

    long applicationIconBadgeNumber() const { return badgeNumber_; }
    void setApplicationIconBadgeNumber(long number) {
        badgeNumber_ = number;
        badgeNumberHistory_.push_back(number);
    }
    // Every number set, in order (for tests).
    const std::vector<long>& applicationIconBadgeNumberHistory() const { return badgeNumberHistory_; }
    const std::vector<std::shared_ptr<UIApplicationShortcutItem>>& shortcutItems() const { return shortcutItems_; }
    void setShortcutItems(std::vector<std::shared_ptr<UIApplicationShortcutItem>> items) {
        shortcutItems_ = std::move(items);
    }

    // Recorded; true only when a handler for the URL's scheme is registered
    // and (openURL) it accepted the URL. The app's Settings page
    // (UIApplicationOpenSettingsURLString, scheme "app-settings") always opens
    // unless a test registered a handler for it.
    bool openURL(const NSURL& url);
    bool canOpenURL(const NSURL& url);
    const std::vector<std::string>& openedURLs() const { return openedURLs_; }
    const std::vector<std::string>& canOpenURLQueries() const { return canOpenURLQueries_; }
    // Installs another app for a scheme (lower-case compared): the handler
    // answers whether it took the URL.
    void registerURLHandler(const std::string& scheme, std::function<bool(const NSURL&)> handler);

    // Recorded; the answer comes from simulateUserNotificationSettings.
    void registerUserNotificationSettings(std::shared_ptr<UIUserNotificationSettings> settings);
    const std::vector<std::shared_ptr<UIUserNotificationSettings>>& requestedUserNotificationSettings() const {
        return requestedSettings_;
    }
    // Null until the user answered.
    const std::shared_ptr<UIUserNotificationSettings>& currentUserNotificationSettings() const {
        return currentSettings_;
    }
    void registerForRemoteNotifications() { ++remoteRegistrationRequests_; }
    void unregisterForRemoteNotifications() { registeredForRemote_ = false; }
    int remoteNotificationRegistrationRequests() const { return remoteRegistrationRequests_; }
    bool isRegisteredForRemoteNotifications() const { return registeredForRemote_; }

    // While more begins than ends were asked for, no touch reaches the
    // application: a finger put down meanwhile is not delivered at all (a
    // touch already down goes on). Calls nest.
    void beginIgnoringInteractionEvents() { ++ignoringInteractionEvents_; }
    void endIgnoringInteractionEvents() {
        if (ignoringInteractionEvents_ > 0) --ignoringInteractionEvents_;
    }
    bool isIgnoringInteractionEvents() const { return ignoringInteractionEvents_ > 0; }

    // The status bar, 20 points high across the top of the interface in its
    // orientation: (0, 0, screen width, 20) in portrait; in landscape a pad
    // shows it across the long side, a phone hides it (zero, as the system
    // does from iOS 8). Zero as well while hidden.
    CGRect statusBarFrame() const;
    // The shown style and visibility. With view-controller-based status-bar
    // appearance (the Info.plist's "UIViewControllerBasedStatusBarAppearance"
    // absent or true) they come from the frontmost controller of the key
    // window: the root, then what it presents full screen (not the "over"
    // styles), then childViewControllerForStatusBarStyle / …Hidden for as
    // long as one answers. They are taken again when that controller changes
    // (a transition) or one calls setNeedsStatusBarAppearanceUpdate; a
    // controller that changes its answer without asking keeps the old one
    // shown, as on the device. Without a root controller, or with the key
    // false, the application's own setters decide.
    UIStatusBarStyle statusBarStyle() const;
    void setStatusBarStyle(UIStatusBarStyle style, bool animated = false) { (void)animated, statusBarStyle_ = style; }
    bool isStatusBarHidden() const;
    void setStatusBarHidden(bool hidden, bool animated = false) { (void)animated, statusBarHidden_ = hidden; }
    // Platform hook of setNeedsStatusBarAppearanceUpdate.
    void platformUpdateStatusBarAppearance();

    // Orientation (default portrait). Setting posts the will-change
    // notifications, changes, then the did-change ones (orientation, then
    // frame), only when it differs.
    UIInterfaceOrientation statusBarOrientation() const { return statusBarOrientation_; }
    void setStatusBarOrientation(UIInterfaceOrientation orientation, bool animated = false);
    // The Info.plist's "UISupportedInterfaceOrientations" ("…Portrait",
    // "…LandscapeLeft", …), else every orientation on a pad and all but
    // upside down on a phone.
    UIInterfaceOrientationMask supportedInterfaceOrientationsForWindow(const std::shared_ptr<UIWindow>& window) const;
    bool isNetworkActivityIndicatorVisible() const { return networkActivityIndicatorVisible_; }
    void setNetworkActivityIndicatorVisible(bool visible) { networkActivityIndicatorVisible_ = visible; }
    bool isIdleTimerDisabled() const { return idleTimerDisabled_; }
    void setIdleTimerDisabled(bool disabled) { idleTimerDisabled_ = disabled; }

    // Background tasks: the app asks for time to finish work after entering
    // the background. Each begin answers a new identifier (never
    // UIBackgroundTaskInvalid); ending an unknown or ended one does nothing.
    // The system's expiry (simulateBackgroundTimeExpiry) calls the handlers of
    // the tasks still running, on the main thread. Main thread only.
    UIBackgroundTaskIdentifier beginBackgroundTaskWithExpirationHandler(std::function<void()> handler);
    void endBackgroundTask(UIBackgroundTaskIdentifier identifier);
    // Identifiers of the tasks begun and not ended, in order.
    std::vector<UIBackgroundTaskIdentifier> runningBackgroundTasks() const;
    void simulateBackgroundTimeExpiry();

    std::shared_ptr<UIWindow> keyWindow() const;
    std::vector<std::shared_ptr<UIWindow>> windows() const;

    // The system's side.
    // Launch: willFinishLaunching, didFinishLaunching (+ notification), then
    // becoming active. The state is inactive until then.
    void simulateLaunch(const Json& launchOptions);
    void simulateBecomeActive();
    void simulateResignActive();
    // Resigns active first when active.
    void simulateEnterBackground();
    // Then becomes active.
    void simulateEnterForeground();
    // The delegate, the notification, every controller on screen; then the free heap goes back (malloc_trim).
    void simulateMemoryWarning();
    void simulateTerminate();
    // Answers what the delegate answered.
    bool simulateOpenURL(const NSURL& url, const std::optional<std::string>& sourceApplication,
                         const Json& annotation = nullptr);
    void simulateShortcutItem(const std::shared_ptr<UIApplicationShortcutItem>& item,
                              std::function<void(bool)> completion);
    bool simulateContinueUserActivity(const std::shared_ptr<NSUserActivity>& activity);
    void simulateUserNotificationSettings(std::shared_ptr<UIUserNotificationSettings> granted);
    void simulateRemoteNotificationRegistration(const NSData& deviceToken);
    void simulateRemoteNotificationRegistrationFailure(const std::shared_ptr<NSError>& error);
    void simulateRemoteNotification(const Json& userInfo,
                                    std::function<void(UIBackgroundFetchResult)> completion = nullptr);
    // The system hands the delegate an action of a remote notification
    // (responseInfo null: the form without response info is the one the
    // delegate gets when it implements no other). The completion the delegate
    // gets must be called exactly once: a second call aborts in debug builds
    // (and is dropped otherwise); until it is called the action counts in
    // pendingNotificationActionCompletions.
    void simulateRemoteNotificationAction(const std::string& identifier, const Json& userInfo,
                                          std::function<void()> completion = nullptr);
    void simulateRemoteNotificationActionWithResponseInfo(const std::string& identifier, const Json& userInfo,
                                                          const Json& responseInfo,
                                                          std::function<void()> completion = nullptr);
    // The user chose action `identifier` on a remote notification, typing
    // typedText into a text-input action. The action must exist: the
    // payload's "aps"."category" names a category of the granted settings
    // (currentUserNotificationSettings) that offers it in the context;
    // otherwise (and for text typed into an action without text input)
    // nothing happens, it is logged and the answer is false. The response
    // info of a text-input action holds the text (empty when none was typed)
    // under UIUserNotificationActionResponseTypedTextKey; other actions have
    // none. A foreground action brings the app to the foreground first.
    bool simulateUserNotificationAction(
        const Json& payload, const std::string& identifier, const std::optional<std::string>& typedText = std::nullopt,
        UIUserNotificationActionContext context = UIUserNotificationActionContextDefault,
        std::function<void()> completion = nullptr);
    int pendingNotificationActionCompletions() const { return pendingActionCompletions_; }
    // The user pressed the screenshot buttons: posts
    // UIApplicationUserDidTakeScreenshotNotification (the picture itself is
    // not made).
    void simulateUserDidTakeScreenshot();
    // The user turned the device: when the frontmost full-screen controller
    // answers shouldAutorotate and the orientation is in both its
    // supportedInterfaceOrientations and the application's, the status bar
    // turns (setStatusBarOrientation). Answers whether it turned.
    bool simulateDeviceOrientation(UIInterfaceOrientation orientation);
    // The controller that decides the status bar and rotation: the key
    // window's root, then what it presents full screen, top-most.
    std::shared_ptr<UIViewController> platformFrontmostFullScreenController() const;

private:
    void post(const char* name);

    std::shared_ptr<UIApplicationDelegate> delegate_;
    std::vector<std::pair<UIBackgroundTaskIdentifier, std::function<void()>>> backgroundTasks_;
    UIBackgroundTaskIdentifier lastBackgroundTask_ = UIBackgroundTaskInvalid;
    UIApplicationState state_ = UIApplicationStateInactive;
    long badgeNumber_ = 0;
    std::vector<long> badgeNumberHistory_;
    UIInterfaceOrientation statusBarOrientation_ = UIInterfaceOrientationPortrait;
    // The last controllers asked for the shown style and visibility.
    struct StatusBarDecision {
        bool valid = false;
        std::weak_ptr<UIViewController> styleController;
        std::weak_ptr<UIViewController> hiddenController;
        UIStatusBarStyle style = UIStatusBarStyleDefault;
        bool hidden = false;
    };
    mutable StatusBarDecision statusBarDecision_;
    // Null when the application's own settings decide.
    const StatusBarDecision* statusBarDecision() const;
    std::vector<std::shared_ptr<UIApplicationShortcutItem>> shortcutItems_;
    std::vector<std::string> openedURLs_;
    std::vector<std::string> canOpenURLQueries_;
    std::map<std::string, std::function<bool(const NSURL&)>> urlHandlers_;
    std::vector<std::shared_ptr<UIUserNotificationSettings>> requestedSettings_;
    std::shared_ptr<UIUserNotificationSettings> currentSettings_;
    int ignoringInteractionEvents_ = 0;
    int remoteRegistrationRequests_ = 0;
    int pendingActionCompletions_ = 0;
    bool registeredForRemote_ = false;
    UIStatusBarStyle statusBarStyle_ = UIStatusBarStyleDefault;
    bool statusBarHidden_ = false;
    bool networkActivityIndicatorVisible_ = false;
    bool idleTimerDisabled_ = false;
};

// The app's entry for the app host: makes the shared application with the
// factory's delegate and queues the launch (simulateLaunch) on the main run
// loop, which the caller then runs.
std::shared_ptr<UIApplication> PlatformApplicationMain(
    const std::function<std::shared_ptr<UIApplicationDelegate>()>& delegateFactory,
    const Json& launchOptions = nullptr);
