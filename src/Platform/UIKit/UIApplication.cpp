#include "Platform/UIKit/UIApplication.h"
#include "Platform/Foundation/PlatformThreadCheck.h"

#include <algorithm>
#include <cctype>

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIWindow.h"

namespace {
std::string lowercase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

void warnControllers(const std::shared_ptr<UIViewController>& controller) {
    if (!controller) return;
    controller->didReceiveMemoryWarning();
    for (const auto& child : controller->childViewControllers()) warnControllers(child);
    if (auto presented = controller->presentedViewController();
        presented && presented->presentingViewController() == controller)
        warnControllers(presented);
}
}  // namespace

std::shared_ptr<UIApplication> UIApplication::sharedApplication() {
    static std::shared_ptr<UIApplication> application = std::make_shared<UIApplication>();
    return application;
}

bool UIApplication::openURL(const NSURL& url) {
    openedURLs_.push_back(url.absoluteString());
    auto it = urlHandlers_.find(lowercase(url.scheme().value_or("")));
    if (it == urlHandlers_.end()) return false;
    auto handler = it->second;
    return handler(url);
}

bool UIApplication::canOpenURL(const NSURL& url) {
    canOpenURLQueries_.push_back(url.absoluteString());
    return urlHandlers_.count(lowercase(url.scheme().value_or(""))) > 0;
}

void UIApplication::registerURLHandler(const std::string& scheme, std::function<bool(const NSURL&)> handler) {
    if (handler) {
        urlHandlers_[lowercase(scheme)] = std::move(handler);
    } else {
        urlHandlers_.erase(lowercase(scheme));
    }
}

void UIApplication::registerUserNotificationSettings(std::shared_ptr<UIUserNotificationSettings> settings) {
    ZUN_ASSERT_MAIN_THREAD();
    if (settings) requestedSettings_.push_back(std::move(settings));
}

CGRect UIApplication::statusBarFrame() const {
    if (statusBarHidden_) return CGRectZero;
    return CGRectMake(0, 0, UIScreen::mainScreen()->bounds().size.width, 20);
}

std::shared_ptr<UIWindow> UIApplication::keyWindow() const {
    return UIWindow::keyWindow();
}

std::vector<std::shared_ptr<UIWindow>> UIApplication::windows() const {
    return UIWindow::windows();
}

void UIApplication::post(const char* name) {
    NSNotificationCenter::defaultCenter()->postNotificationName(name, self<UIApplication>());
}

void UIApplication::simulateLaunch(const Json& launchOptions) {
    ZUN_ASSERT_MAIN_THREAD();
    auto me = self<UIApplication>();
    state_ = UIApplicationStateInactive;
    if (delegate_) {
        delegate_->applicationWillFinishLaunchingWithOptions(me, launchOptions);
        delegate_->applicationDidFinishLaunchingWithOptions(me, launchOptions);
    }
    NSNotificationCenter::defaultCenter()->postNotificationName(UIApplicationDidFinishLaunchingNotification, me,
                                                                launchOptions.is_object() ? launchOptions : Json());
    simulateBecomeActive();
}

void UIApplication::simulateBecomeActive() {
    ZUN_ASSERT_MAIN_THREAD();
    if (state_ == UIApplicationStateActive) return;
    state_ = UIApplicationStateActive;
    if (delegate_) delegate_->applicationDidBecomeActive(self<UIApplication>());
    post(UIApplicationDidBecomeActiveNotification);
}

void UIApplication::simulateResignActive() {
    ZUN_ASSERT_MAIN_THREAD();
    if (state_ != UIApplicationStateActive) return;
    if (delegate_) delegate_->applicationWillResignActive(self<UIApplication>());
    post(UIApplicationWillResignActiveNotification);
    state_ = UIApplicationStateInactive;
}

void UIApplication::simulateEnterBackground() {
    ZUN_ASSERT_MAIN_THREAD();
    if (state_ == UIApplicationStateBackground) return;
    simulateResignActive();
    state_ = UIApplicationStateBackground;
    if (delegate_) delegate_->applicationDidEnterBackground(self<UIApplication>());
    post(UIApplicationDidEnterBackgroundNotification);
}

void UIApplication::simulateEnterForeground() {
    ZUN_ASSERT_MAIN_THREAD();
    if (state_ != UIApplicationStateBackground) return;
    if (delegate_) delegate_->applicationWillEnterForeground(self<UIApplication>());
    post(UIApplicationWillEnterForegroundNotification);
    state_ = UIApplicationStateInactive;
    simulateBecomeActive();
}

void UIApplication::simulateMemoryWarning() {
    if (delegate_) delegate_->applicationDidReceiveMemoryWarning(self<UIApplication>());
    post(UIApplicationDidReceiveMemoryWarningNotification);
    for (const auto& window : UIWindow::windows()) warnControllers(window->rootViewController());
}

void UIApplication::simulateTerminate() {
    ZUN_ASSERT_MAIN_THREAD();
    if (delegate_) delegate_->applicationWillTerminate(self<UIApplication>());
    post(UIApplicationWillTerminateNotification);
}

bool UIApplication::simulateOpenURL(const NSURL& url, const std::optional<std::string>& sourceApplication,
                                    const Json& annotation) {
    if (!delegate_) return false;
    auto me = self<UIApplication>();
    if (delegate_->respondsToOpenURLOptions()) {
        Json options = Json::object();
        if (sourceApplication) options[UIApplicationOpenURLOptionsSourceApplicationKey] = *sourceApplication;
        if (!annotation.is_null()) options[UIApplicationOpenURLOptionsAnnotationKey] = annotation;
        return delegate_->applicationOpenURLOptions(me, url, options);
    }
    return delegate_->applicationOpenURLSourceApplicationAnnotation(me, url, sourceApplication, annotation);
}

void UIApplication::simulateShortcutItem(const std::shared_ptr<UIApplicationShortcutItem>& item,
                                         std::function<void(bool)> completion) {
    if (!delegate_) {
        if (completion) completion(false);
        return;
    }
    delegate_->applicationPerformActionForShortcutItem(self<UIApplication>(), item, std::move(completion));
}

bool UIApplication::simulateContinueUserActivity(const std::shared_ptr<NSUserActivity>& activity) {
    if (!delegate_) return false;
    return delegate_->applicationContinueUserActivity(self<UIApplication>(), activity,
                                                      [](const std::vector<std::shared_ptr<NSObject>>&) {});
}

void UIApplication::simulateUserNotificationSettings(std::shared_ptr<UIUserNotificationSettings> granted) {
    currentSettings_ = std::move(granted);
    if (delegate_) delegate_->applicationDidRegisterUserNotificationSettings(self<UIApplication>(), currentSettings_);
}

void UIApplication::simulateRemoteNotificationRegistration(const NSData& deviceToken) {
    registeredForRemote_ = true;
    if (delegate_) delegate_->applicationDidRegisterForRemoteNotificationsWithDeviceToken(self<UIApplication>(), deviceToken);
}

void UIApplication::simulateRemoteNotificationRegistrationFailure(const std::shared_ptr<NSError>& error) {
    registeredForRemote_ = false;
    if (delegate_) delegate_->applicationDidFailToRegisterForRemoteNotificationsWithError(self<UIApplication>(), error);
}

void UIApplication::simulateRemoteNotification(const Json& userInfo,
                                               std::function<void(UIBackgroundFetchResult)> completion) {
    if (!delegate_) {
        if (completion) completion(UIBackgroundFetchResultNoData);
        return;
    }
    auto me = self<UIApplication>();
    if (delegate_->respondsToDidReceiveRemoteNotificationFetchCompletionHandler()) {
        if (!completion) completion = [](UIBackgroundFetchResult) {};
        delegate_->applicationDidReceiveRemoteNotificationFetchCompletionHandler(me, userInfo, std::move(completion));
        return;
    }
    delegate_->applicationDidReceiveRemoteNotification(me, userInfo);
    if (completion) completion(UIBackgroundFetchResultNoData);
}

void UIApplication::simulateRemoteNotificationAction(const std::string& identifier, const Json& userInfo,
                                                     std::function<void()> completion) {
    if (!completion) completion = [] {};
    if (!delegate_) {
        completion();
        return;
    }
    delegate_->applicationHandleActionWithIdentifierForRemoteNotification(self<UIApplication>(), identifier, userInfo,
                                                                         std::move(completion));
}

std::shared_ptr<UIApplication> PlatformApplicationMain(
    const std::function<std::shared_ptr<UIApplicationDelegate>()>& delegateFactory, const Json& launchOptions) {
    auto application = UIApplication::sharedApplication();
    if (delegateFactory) application->setDelegate(delegateFactory());
    std::weak_ptr<UIApplication> weak = application;
    dispatch_async(dispatch_get_main_queue(), [weak, launchOptions] {
        if (auto app = weak.lock()) app->simulateLaunch(launchOptions);
    });
    return application;
}
