#include "Platform/UIKit/UIApplication.h"

#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/PlatformAppSuspension.h"

#include <malloc.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSBundle.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/UIKit/PlatformUIKitLog.h"
#include "Platform/UIKit/UIDevice.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIWindow.h"

namespace {
// The scheme of UIApplicationOpenSettingsURLString.
constexpr const char* kSettingsScheme = "app-settings";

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
    const std::string scheme = lowercase(url.scheme().value_or(""));
    auto it = urlHandlers_.find(scheme);
    if (it == urlHandlers_.end()) return scheme == kSettingsScheme;
    auto handler = it->second;
    return handler(url);
}

bool UIApplication::canOpenURL(const NSURL& url) {
    canOpenURLQueries_.push_back(url.absoluteString());
    const std::string scheme = lowercase(url.scheme().value_or(""));
    return urlHandlers_.count(scheme) > 0 || scheme == kSettingsScheme;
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
    if (isStatusBarHidden()) return CGRectZero;
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    if (!UIInterfaceOrientationIsLandscape(statusBarOrientation_)) return CGRectMake(0, 0, screen.width, 20);
    if (UI_USER_INTERFACE_IDIOM() != UIUserInterfaceIdiomPad) return CGRectZero;
    return CGRectMake(0, 0, std::max(screen.width, screen.height), 20);
}

// MARK: Status bar appearance

namespace {
bool applicationControllersDecideStatusBar() {
    Json value = NSBundle::mainBundle()->objectForInfoDictionaryKey("UIViewControllerBasedStatusBarAppearance");
    return !value.is_boolean() || value.get<bool>();
}

bool applicationPresentationCoversScreen(UIModalPresentationStyle style) {
    return style != UIModalPresentationOverFullScreen && style != UIModalPresentationOverCurrentContext &&
           style != UIModalPresentationCustom && style != UIModalPresentationPopover;
}

Json applicationRectValue(CGRect rect) {
    return Json{{"x", rect.origin.x}, {"y", rect.origin.y}, {"width", rect.size.width}, {"height", rect.size.height}};
}
}  // namespace

std::shared_ptr<UIViewController> UIApplication::platformFrontmostFullScreenController() const {
    auto window = UIWindow::keyWindow();
    auto controller = window ? window->rootViewController() : nullptr;
    while (controller) {
        auto presented = controller->presentedViewController();
        if (!presented || presented == controller || presented->presentingViewController() != controller ||
            !applicationPresentationCoversScreen(presented->modalPresentationStyle()))
            break;
        controller = presented;
    }
    return controller;
}

void UIApplication::platformUpdateStatusBarAppearance() {
    statusBarDecision_.valid = false;
}

const UIApplication::StatusBarDecision* UIApplication::statusBarDecision() const {
    auto front = platformFrontmostFullScreenController();
    if (!front || !applicationControllersDecideStatusBar()) return nullptr;
    auto descend = [&front](auto next) {
        auto decider = front;
        for (int depth = 0; depth < 64; ++depth) {
            auto child = next(*decider);
            if (!child || child == decider) break;
            decider = child;
        }
        return decider;
    };
    auto styleController = descend([](const UIViewController& c) { return c.childViewControllerForStatusBarStyle(); });
    auto hiddenController =
        descend([](const UIViewController& c) { return c.childViewControllerForStatusBarHidden(); });
    auto& decision = statusBarDecision_;
    if (!decision.valid || decision.styleController.lock() != styleController ||
        decision.hiddenController.lock() != hiddenController) {
        decision.valid = true;
        decision.styleController = styleController;
        decision.hiddenController = hiddenController;
        decision.style = styleController->preferredStatusBarStyle();
        decision.hidden = hiddenController->prefersStatusBarHidden();
    }
    return &decision;
}

UIStatusBarStyle UIApplication::statusBarStyle() const {
    auto decision = statusBarDecision();
    return decision ? decision->style : statusBarStyle_;
}

bool UIApplication::isStatusBarHidden() const {
    auto decision = statusBarDecision();
    return decision ? decision->hidden : statusBarHidden_;
}

void UIApplication::setStatusBarOrientation(UIInterfaceOrientation orientation, bool) {
    if (orientation == statusBarOrientation_ || orientation == UIInterfaceOrientationUnknown) return;
    auto center = NSNotificationCenter::defaultCenter();
    auto me = self<UIApplication>();
    const UIInterfaceOrientation old = statusBarOrientation_;
    const CGRect oldFrame = statusBarFrame();
    center->postNotificationName(UIApplicationWillChangeStatusBarOrientationNotification, me,
                                 Json{{UIApplicationStatusBarOrientationUserInfoKey, long(orientation)}});
    statusBarOrientation_ = orientation;
    const CGRect newFrame = statusBarFrame();
    statusBarOrientation_ = old;
    center->postNotificationName(UIApplicationWillChangeStatusBarFrameNotification, me,
                                 Json{{UIApplicationStatusBarFrameUserInfoKey, applicationRectValue(newFrame)}});
    statusBarOrientation_ = orientation;
    center->postNotificationName(UIApplicationDidChangeStatusBarOrientationNotification, me,
                                 Json{{UIApplicationStatusBarOrientationUserInfoKey, long(old)}});
    center->postNotificationName(UIApplicationDidChangeStatusBarFrameNotification, me,
                                 Json{{UIApplicationStatusBarFrameUserInfoKey, applicationRectValue(oldFrame)}});
}

UIInterfaceOrientationMask UIApplication::supportedInterfaceOrientationsForWindow(
    const std::shared_ptr<UIWindow>&) const {
    Json listed = NSBundle::mainBundle()->objectForInfoDictionaryKey("UISupportedInterfaceOrientations");
    if (listed.is_array()) {
        static const std::map<std::string, UIInterfaceOrientation> names = {
            {"UIInterfaceOrientationPortrait", UIInterfaceOrientationPortrait},
            {"UIInterfaceOrientationPortraitUpsideDown", UIInterfaceOrientationPortraitUpsideDown},
            {"UIInterfaceOrientationLandscapeLeft", UIInterfaceOrientationLandscapeLeft},
            {"UIInterfaceOrientationLandscapeRight", UIInterfaceOrientationLandscapeRight},
        };
        UIInterfaceOrientationMask mask = 0;
        for (const auto& entry : listed) {
            if (!entry.is_string()) continue;
            if (auto it = names.find(entry.get<std::string>()); it != names.end())
                mask |= UIInterfaceOrientationMaskFor(it->second);
        }
        if (mask) return mask;
    }
    return UI_USER_INTERFACE_IDIOM() == UIUserInterfaceIdiomPad ? UIInterfaceOrientationMaskAll
                                                                : UIInterfaceOrientationMaskAllButUpsideDown;
}

bool UIApplication::simulateDeviceOrientation(UIInterfaceOrientation orientation) {
    if (orientation == UIInterfaceOrientationUnknown) return false;
    // The device turns whether or not the interface follows; its landscape
    // sides are named after the home button, the interface's after the top.
    static constexpr UIDeviceOrientation kDeviceFor[] = {
        UIDeviceOrientationUnknown, UIDeviceOrientationPortrait, UIDeviceOrientationPortraitUpsideDown,
        UIDeviceOrientationLandscapeLeft, UIDeviceOrientationLandscapeRight};
    if (orientation >= UIInterfaceOrientationPortrait && orientation <= UIInterfaceOrientationLandscapeLeft)
        UIDevice::currentDevice()->platformSetOrientation(kDeviceFor[orientation]);
    if (orientation == statusBarOrientation_) return true;
    auto front = platformFrontmostFullScreenController();
    UIInterfaceOrientationMask allowed = supportedInterfaceOrientationsForWindow(UIWindow::keyWindow());
    if (front) {
        if (!front->shouldAutorotate()) return false;
        allowed &= front->supportedInterfaceOrientations();
    }
    if (!(allowed & UIInterfaceOrientationMaskFor(orientation))) return false;
    setStatusBarOrientation(orientation, true);
    return true;
}

void UIApplication::simulateUserDidTakeScreenshot() {
    post(UIApplicationUserDidTakeScreenshotNotification);
}

Json UIApplicationShortcutItem::launchOptionValue() const {
    Json value = {{"type", type}, {"localizedTitle", localizedTitle}};
    if (localizedSubtitle) value["localizedSubtitle"] = *localizedSubtitle;
    if (iconName) value["iconName"] = *iconName;
    if (!userInfo.is_null()) value["userInfo"] = userInfo;
    return value;
}

std::shared_ptr<UIApplicationShortcutItem> UIApplicationShortcutItem::fromLaunchOptionValue(const Json& value) {
    if (!value.is_object()) return nullptr;
    auto text = [&](const char* key) -> std::optional<std::string> {
        auto it = value.find(key);
        if (it == value.end() || !it->is_string()) return std::nullopt;
        return it->get<std::string>();
    };
    auto type = text("type");
    auto title = text("localizedTitle");
    if (!type || !title) return nullptr;
    auto it = value.find("userInfo");
    return std::make_shared<UIApplicationShortcutItem>(*type, *title, text("localizedSubtitle"), text("iconName"),
                                                       it == value.end() ? Json() : *it);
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
    bool proceed = true;
    if (delegate_) {
        proceed = delegate_->applicationWillFinishLaunchingWithOptions(me, launchOptions);
        proceed = delegate_->applicationDidFinishLaunchingWithOptions(me, launchOptions) && proceed;
    }
    NSNotificationCenter::defaultCenter()->postNotificationName(UIApplicationDidFinishLaunchingNotification, me,
                                                                launchOptions.is_object() ? launchOptions : Json());
    simulateBecomeActive();
    // A quick action that launched the app is performed after the launch
    // unless a launch method answered NO (it handled the action itself).
    if (proceed && launchOptions.is_object() && launchOptions.contains(UIApplicationLaunchOptionsShortcutItemKey)) {
        if (auto item = UIApplicationShortcutItem::fromLaunchOptionValue(
                launchOptions[UIApplicationLaunchOptionsShortcutItemKey]))
            simulateShortcutItem(item, nullptr);
    }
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

UIBackgroundTaskIdentifier UIApplication::beginBackgroundTaskWithExpirationHandler(std::function<void()> handler) {
    backgroundTasks_.emplace_back(++lastBackgroundTask_, std::move(handler));
    return lastBackgroundTask_;
}

void UIApplication::endBackgroundTask(UIBackgroundTaskIdentifier identifier) {
    std::erase_if(backgroundTasks_, [identifier](const auto& task) { return task.first == identifier; });
}

std::vector<UIBackgroundTaskIdentifier> UIApplication::runningBackgroundTasks() const {
    std::vector<UIBackgroundTaskIdentifier> result;
    for (const auto& task : backgroundTasks_) result.push_back(task.first);
    return result;
}

void UIApplication::simulateBackgroundTimeExpiry() {
    const auto tasks = backgroundTasks_;
    for (const auto& task : tasks) {
        if (task.second) task.second();
    }
}

void UIApplication::simulateEnterBackground() {
    ZUN_ASSERT_MAIN_THREAD();
    if (state_ == UIApplicationStateBackground) return;
    simulateResignActive();
    state_ = UIApplicationStateBackground;
    if (delegate_) delegate_->applicationDidEnterBackground(self<UIApplication>());
    post(UIApplicationDidEnterBackgroundNotification);
    PlatformAppSuspension::suspend();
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
    // Under memory pressure the device's allocator hands its free pages back
    // to the system: what the app freed for the warning leaves the process.
    malloc_trim(0);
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
    if (delegate_)
        delegate_->applicationDidRegisterForRemoteNotificationsWithDeviceToken(self<UIApplication>(), deviceToken);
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
    simulateRemoteNotificationActionWithResponseInfo(identifier, userInfo, nullptr, std::move(completion));
}

void UIApplication::simulateRemoteNotificationActionWithResponseInfo(const std::string& identifier,
                                                                     const Json& userInfo, const Json& responseInfo,
                                                                     std::function<void()> completion) {
    ZUN_ASSERT_MAIN_THREAD();
    ++pendingActionCompletions_;
    // The system's handler runs once; a second call is the app's fault.
    std::weak_ptr<UIApplication> weak = self<UIApplication>();
    auto calls = std::make_shared<int>(0);
    auto once = [weak, calls, identifier, completion = std::move(completion)] {
        if (++*calls > 1) {
#ifndef NDEBUG
            std::fprintf(stderr, "the completion handler of the notification action \"%s\" was called %d times\n",
                         identifier.c_str(), *calls);
            std::abort();
#else
            return;
#endif
        }
        if (auto application = weak.lock()) --application->pendingActionCompletions_;
        if (completion) completion();
    };
    if (!delegate_) {
        once();
        return;
    }
    if (delegate_->respondsToHandleActionWithIdentifierForRemoteNotificationWithResponseInfo()) {
        delegate_->applicationHandleActionWithIdentifierForRemoteNotificationWithResponseInfo(
            self<UIApplication>(), identifier, userInfo, responseInfo, std::move(once));
    } else {
        delegate_->applicationHandleActionWithIdentifierForRemoteNotification(self<UIApplication>(), identifier,
                                                                              userInfo, std::move(once));
    }
}

bool UIApplication::simulateUserNotificationAction(const Json& payload, const std::string& identifier,
                                                   const std::optional<std::string>& typedText,
                                                   UIUserNotificationActionContext context,
                                                   std::function<void()> completion) {
    ZUN_ASSERT_MAIN_THREAD();
    std::string category;
    if (payload.is_object()) {
        auto aps = payload.find("aps");
        if (aps != payload.end() && aps->is_object()) {
            auto name = aps->find("category");
            if (name != aps->end() && name->is_string()) category = name->get<std::string>();
        }
    }
    auto registered =
        currentSettings_ && !category.empty() ? currentSettings_->categoryWithIdentifier(category) : nullptr;
    auto action = registered ? registered->actionWithIdentifier(identifier, context) : nullptr;
    if (!action) {
        platformUIKitLog("the notification offers no action \"" + identifier + "\" (category \"" + category +
                         "\" not registered with it); nothing happens");
        return false;
    }
    const bool textInput = action->behavior() == UIUserNotificationActionBehaviorTextInput;
    if (typedText && !textInput) {
        platformUIKitLog("the action \"" + identifier + "\" takes no text; nothing happens");
        return false;
    }
    if (action->activationMode() == UIUserNotificationActivationModeForeground &&
        state_ == UIApplicationStateBackground)
        simulateEnterForeground();
    Json responseInfo = nullptr;
    if (textInput) responseInfo = Json{{UIUserNotificationActionResponseTypedTextKey, typedText.value_or("")}};
    simulateRemoteNotificationActionWithResponseInfo(identifier, payload, responseInfo, std::move(completion));
    return true;
}

std::shared_ptr<UIApplication> PlatformApplicationMain(
    const std::function<std::shared_ptr<UIApplicationDelegate>()>& delegateFactory, const Json& launchOptions) {
    auto application = UIApplication::sharedApplication();
    if (delegateFactory) application->setDelegate(delegateFactory());
    std::weak_ptr<UIApplication> weak = application;
    dispatch_async(dispatch_get_main_queue(), bindWeak(weak, &UIApplication::simulateLaunch, launchOptions));
    return application;
}
