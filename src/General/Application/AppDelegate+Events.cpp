// AppDelegate: events from outside the app (opened URLs, quick actions,
// search and hand-off activities, remote notifications, the push token).
#include <algorithm>

#include <nlohmann/json.hpp>

#include "General/Analytics/FlurryWrapper.h"
#include "General/Analytics/GaugewellWrapper.h"
#include "General/Application/AppDelegate.h"
#include "General/Application/ZUNShellServices.h"
#include "General/Base/HTTP/NSJSONSerialization+Enhanced.h"
#include "General/Base/HTTP/ZUNRemoteDataValidation.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Push/BelfryManager.h"
#include "General/Controls/UIViewController+ZUNFrontmostChildViewController.h"
#include "General/Navigation/UIViewController+ZUNNavigationBarStyle.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "General/Router/ZUNAppEventLog.h"
#include "General/Router/ZUNEntryHandler.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/Spotlight/ZUNSearchManager.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreSpotlight/NSUserActivity.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSBundle.h"
#include "Platform/Foundation/NSStringPercentEncoding.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UINavigationBar.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIWindow.h"
#include "SDKs/CorvaneShare/CorvaneShare.h"

namespace {

constexpr const char* kAppDelegateCommonEntryHost = "common_entry";

std::shared_ptr<UIBarButtonItem> appDelegateCloseButton(const std::shared_ptr<AppDelegate>& delegate) {
    std::weak_ptr<AppDelegate> weak = delegate;
    return UIBarButtonItem::initWithTitle("关闭", UIBarButtonItemStylePlain, std::weak_ptr<NSObject>(delegate),
                                          bindWeak(weak, &AppDelegate::dismissShareViewController));
}

}  // namespace

std::optional<std::string> AppDelegate::getDefaultUrlType() {
    if (defaultURLScheme_) return defaultURLScheme_;
    const auto types = NSBundle::mainBundle()->objectForInfoDictionaryKey("CFBundleURLTypes");
    if (!types.is_array()) return std::nullopt;
    for (const auto& type : types) {
        if (!type.is_object() || type.value("CFBundleURLName", Json()) != "Default") continue;
        auto schemes = type.find("CFBundleURLSchemes");
        if (schemes == type.end() || !schemes->is_array() || schemes->empty() || !(*schemes)[0].is_string()) continue;
        defaultURLScheme_ = (*schemes)[0].get<std::string>();
        return defaultURLScheme_;
    }
    return std::nullopt;
}

void AppDelegate::dismissShareViewController() {
    if (!window_ || !window_->rootViewController()) return;
    auto frontmost = zun_frontmostViewControllerFrom(window_->rootViewController());
    if (frontmost) frontmost->dismissViewControllerAnimated(true, nullptr);
}

bool AppDelegate::applicationOpenURLSourceApplicationAnnotation(const std::shared_ptr<UIApplication>&, const NSURL& url,
                                                                const std::optional<std::string>&, const Json&) {
    auto& log = ZUNAppEventLog::shared();
    const auto scheme = getDefaultUrlType();
    if (!scheme || url.scheme() != scheme) {
        const bool handled = CorvaneShare::handleOpenURL(url);
        log.done("event", "open-url", std::string("share SDK ") + (handled ? "handled" : "did not handle"));
        return handled;
    }
    if (url.host() != kAppDelegateCommonEntryHost) {
        log.done("event", "open-url", "other host; nothing opened");
        return true;
    }
    const auto entry = ZUNOuterEntryHandler::entryOfPageURL(url);
    const auto type = entry ? ZUNEntryHandler::typeOfEntry(*entry) : std::nullopt;
    auto& services = ZUNShellServices::shared();
    std::vector<std::string> whiteList;
    if (services.openAppWithCommonEntryTypes) {
        whiteList = services.openAppWithCommonEntryTypes();
    } else {
        log.notAvailable("event", "open-url white list", "no open-url white list installed; nothing allowed");
    }
    if (!type || std::find(whiteList.begin(), whiteList.end(), *type) == whiteList.end()) {
        log.done("event", "open-url", type ? "type " + *type + " not white-listed" : "no entry");
        return true;
    }
    auto outer = ZUNOuterEntryHandler::handler();
    const auto completed =
        ZUNFinalEntryGenerator::finalEntryGenerator()->addParametersToEntryIfNeeded(outer->preprocessEntry(*entry));
    auto page = outer->getViewControllerWithEntry(completed);
    if (!page) {
        log.record("event", "open-url", ZUNAppEventLog::Status::Failed, "type " + *type + " built no page");
        return false;
    }
    auto navigation = ZUNUINavigationController::initWithRootViewController(page);
    properNavigationItem(*page)->setLeftBarButtonItem(appDelegateCloseButton(self<AppDelegate>()));
    auto from = window_ ? zun_frontmostViewControllerFrom(window_->rootViewController()) : nullptr;
    if (!from) {
        log.record("event", "open-url", ZUNAppEventLog::Status::Failed, "no screen to present from");
        return false;
    }
    from->presentViewController(navigation, false, nullptr);
    log.done("event", "open-url", "type " + *type + " presented");
    return true;
}

bool AppDelegate::handleHomeScreenQuickActionForShortCutItem(const std::shared_ptr<UIApplicationShortcutItem>& item) {
    auto& log = ZUNAppEventLog::shared();
    if (!item) return false;
    const auto dot = item->type.rfind('.');
    const std::string id = dot == std::string::npos ? item->type : item->type.substr(dot + 1);
    auto root = window_ ? window_->rootViewController() : nullptr;
    auto self = this->self<AppDelegate>();
    if (id == "findFriends") {
        FlurryWrapper::logHomeScreenActionToFindFriendViewController();
        GaugewellWrapper::logHomeScreenActionToFindFriendViewController();
        // The callback runs at once with a login, else after the login pop-up
        // (when this method has returned NO already).
        auto handled = std::make_shared<bool>(false);
        std::weak_ptr<AppDelegate> weak = self;
        ZUNLoginManager::manager()->checkLoginBeforeExecuteBlock(
            [weak, handled] {
                auto delegate = weak.lock();
                if (!delegate || !delegate->window_) return;
                auto front = zun_frontmostViewControllerFrom(delegate->window_->rootViewController());
                if (!front || ZUNScreenRegistry::isScreenOfClass(front, "ZUNFindFriendViewController")) return;
                auto screen = ZUNScreenRegistry::make(
                    "ZUNFindFriendViewController",
                    Json{{"game_code", nullptr}, {"user_id", nullptr}, {"from", "iOS_homescreen"}});
                if (!screen) return;
                auto navigation = ZUNUINavigationController::initWithRootViewController(screen);
                screen->navigationItem()->setLeftBarButtonItem(appDelegateCloseButton(delegate));
                front->presentViewController(navigation, true, nullptr);
                *handled = true;
            },
            root ? zun_frontmostViewControllerFrom(root) : nullptr);
        log.done("event", "quick-action", "findFriends" + std::string(*handled ? " opened" : " not opened yet"));
        return *handled;
    }
    if (id == "lastVisitedGameForum") {
        const Json& info = item->userInfo;
        const Json gameId = info.is_object() ? info.value("gameId", Json()) : Json();
        const Json forumName = info.is_object() ? info.value("forumName", Json()) : Json();
        if (!zun_isValidStringAsRemoteData(gameId) || !zun_isValidStringAsRemoteData(forumName)) {
            log.done("event", "quick-action", "lastVisitedGameForum without game id or forum name");
            return false;
        }
        const auto game = gameId.get<std::string>();
        const auto forum = forumName.get<std::string>();
        FlurryWrapper::logHomeScreenActionToLastVisitedGameForumByGameId(game, forum);
        GaugewellWrapper::logHomeScreenActionToLastVisitedGameForumByGameId(game, forum);
        auto front = root ? zun_frontmostViewControllerFrom(root) : nullptr;
        if (!front || ZUNScreenRegistry::isScreenOfClass(front, "ZUNGameForumViewController")) {
            log.done("event", "quick-action", "lastVisitedGameForum: a forum is on screen already");
            return false;
        }
        auto screen = ZUNScreenRegistry::make("ZUNGameForumViewController", Json{{"game_id", game}});
        if (!screen) return false;
        screen->setTitle(forum);
        auto navigation = ZUNUINavigationController::initWithRootViewController(screen);
        std::weak_ptr<AppDelegate> weak = self;
        properNavigationItem(*screen)->setLeftBarButtonItem(UIBarButtonItem::initWithImage(
            UIImage::imageNamed("btn_back_normal"), UIBarButtonItemStylePlain, std::weak_ptr<NSObject>(self),
            bindWeak(weak, &AppDelegate::dismissShareViewController)));
        if (auto bar = properNavigationBar(*screen)) {
            bar->setTintColor(ZUNStyleSheet::currentStyleSheet()->navigationBackArrowColor());
        }
        front->presentViewController(navigation, true, nullptr);
        log.done("event", "quick-action", "lastVisitedGameForum opened");
        return true;
    }
    log.done("event", "quick-action", "unknown item " + id);
    return false;
}

void AppDelegate::applicationPerformActionForShortcutItem(const std::shared_ptr<UIApplication>&,
                                                          const std::shared_ptr<UIApplicationShortcutItem>& item,
                                                          std::function<void(bool)> completionHandler) {
    const bool handled = handleHomeScreenQuickActionForShortCutItem(item);
    if (completionHandler) completionHandler(handled);
}

bool AppDelegate::applicationContinueUserActivity(const std::shared_ptr<UIApplication>&,
                                                  const std::shared_ptr<NSUserActivity>& activity,
                                                  std::function<void(const std::vector<std::shared_ptr<NSObject>>&)>) {
    const bool opened = ZUNSearchManager::manager() && ZUNSearchManager::manager()->handleIndexedUserActivity(activity);
    ZUNAppEventLog::shared().done("event", "continue-activity", opened ? "opened" : "nothing opened");
    return true;
}

void AppDelegate::applicationDidRegisterForRemoteNotificationsWithDeviceToken(const std::shared_ptr<UIApplication>&,
                                                                              const NSData& deviceToken) {
    BelfryManager::manager()->setDeviceToken(deviceToken);
    ZUNAppEventLog::shared().done("event", "device token", "handed to the push-token keeper");
}

void AppDelegate::applicationDidReceiveRemoteNotificationFetchCompletionHandler(
    const std::shared_ptr<UIApplication>&, const Json& userInfo,
    std::function<void(UIBackgroundFetchResult)> completionHandler) {
    auto& services = ZUNShellServices::shared();
    if (!services.handleNotification) {
        ZUNAppEventLog::shared().notAvailable("event", "remote notification",
                                              "the notification dispatcher is not installed");
        if (completionHandler) completionHandler(UIBackgroundFetchResultNoData);
        return;
    }
    services.handleNotification(userInfo, std::move(completionHandler));
}

void AppDelegate::applicationHandleActionWithIdentifierForRemoteNotification(const std::shared_ptr<UIApplication>& app,
                                                                             const std::string& identifier,
                                                                             const Json& userInfo,
                                                                             std::function<void()> completionHandler) {
    applicationHandleActionWithIdentifierForRemoteNotificationWithResponseInfo(app, identifier, userInfo, nullptr,
                                                                               std::move(completionHandler));
}

void AppDelegate::applicationHandleActionWithIdentifierForRemoteNotificationWithResponseInfo(
    const std::shared_ptr<UIApplication>&, const std::string& identifier, const Json& userInfo,
    const Json& responseInfo, std::function<void()> completionHandler) {
    auto& services = ZUNShellServices::shared();
    if (!services.handleNotificationAction) {
        ZUNAppEventLog::shared().notAvailable("event", "notification action",
                                              "the notification dispatcher is not installed");
        if (completionHandler) completionHandler();
        return;
    }
    services.handleNotificationAction(identifier, userInfo, responseInfo, std::move(completionHandler));
}
