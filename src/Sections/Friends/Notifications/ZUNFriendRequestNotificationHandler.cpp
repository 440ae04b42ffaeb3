#include "Sections/Friends/Notifications/ZUNFriendRequestNotificationHandler.h"

#include <nlohmann/json.hpp>

#include "General/Base/Database/ZUNSharedDatabase.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/BaseControllers/ZUNUIViewController.h"
#include "General/Controls/UIViewController+ZUNFrontmostChildViewController.h"
#include "General/Controls/ZUNUserAvatarView.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "General/Router/ZUNAppEventLog.h"
#include "General/StyleSheets/Areas/ZUNFriendStyleSheet.h"
#include "General/Web/Screenshot/ZUNInAppNotificationDefaultItem.h"
#include "General/Web/Screenshot/ZUNScreenShotServices.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIUserNotificationSettings.h"
#include "Sections/Friends/List/ZUNFriendListViewController.h"
#include "Sections/Friends/Manager/ZUNFriendsManager.h"
#include "Sections/Friends/Requests/ZUNFriendRequestListViewController.h"
#include "Sections/Shared/Friends/Relations/ZUNFriendRelations.h"
#include "Support/Layout/ConstraintBuilder.h"

std::shared_ptr<ZUNFriendRequestNotificationHandler> ZUNFriendRequestNotificationHandler::handler() {
    static const auto shared = std::make_shared<ZUNFriendRequestNotificationHandler>();
    return shared;
}

std::optional<std::string> ZUNFriendRequestNotificationHandler::requesterOfPayload(const Json& payload) {
    if (!payload.is_object()) return std::nullopt;
    const auto params = payload.find("params");
    if (params == payload.end() || !params->is_object() || params->empty()) return std::nullopt;
    const auto user = params->find("user_id");
    if (user == params->end() || !user->is_string() || user->get_ref<const std::string&>().empty()) {
        return std::nullopt;
    }
    return user->get<std::string>();
}

std::shared_ptr<UIUserNotificationCategory> ZUNFriendRequestNotificationHandler::notificationCategory() const {
    ZUN_ASSERT_MAIN_THREAD();
    if (PlatformDevice::compareSystemVersion("8.0") == NSOrderedAscending) return nullptr;
    auto accept = std::make_shared<UIMutableUserNotificationAction>();
    accept->setIdentifier(acceptActionIdentifier);
    accept->setTitle("接受");
    accept->setActivationMode(UIUserNotificationActivationModeBackground);
    accept->setAuthenticationRequired(false);
    accept->setDestructive(false);
    auto category = std::make_shared<UIMutableUserNotificationCategory>();
    category->setIdentifier(std::string("friend-request"));
    category->setActions({accept}, UIUserNotificationActionContextDefault);
    category->setActions({accept}, UIUserNotificationActionContextMinimal);
    return category;
}

void ZUNFriendRequestNotificationHandler::handleNotification(const Json& payload, FetchCompletion completion) {
    ZUN_ASSERT_MAIN_THREAD();
    handleFriendRequestRemoteNotification(payload);
    if (completion) completion(UIBackgroundFetchResultNoData);
}

void ZUNFriendRequestNotificationHandler::handleFriendRequestRemoteNotification(const Json& payload) {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<ZUNFriendRequestNotificationHandler> weak = self<ZUNFriendRequestNotificationHandler>();
    if (UIApplication::sharedApplication()->applicationState() != UIApplicationStateActive) {
        ZUNLoginManager::manager()->checkLoginBeforeExecuteBlock(
            bindWeak(weak, &ZUNFriendRequestNotificationHandler::popupFriendRequestListIfNeeded),
            zun_appFrontmostViewController());
        return;
    }
    if (!ZUNLoginManager::manager()->hasLogin()) return;
    if (std::dynamic_pointer_cast<ZUNFriendRequestListViewController>(zun_appFrontmostViewController())) {
        ZUNFriendsManager::checkFriendRequestCountWithCompletion(nullptr);
    } else {
        showInAppNotificationWithNotification(payload);
    }
}

void ZUNFriendRequestNotificationHandler::handleActionWithIdentifier(const std::string& identifier, const Json& payload,
                                                                     const Json&, ActionCompletion completion) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto requester = requesterOfPayload(payload);
    if (identifier != acceptActionIdentifier || !ZUNLoginManager::manager()->hasLogin() || !requester) {
        if (completion) completion();
        return;
    }
    acceptFriendRequestWithUser(*requester, std::move(completion));
}

void ZUNFriendRequestNotificationHandler::showInAppNotificationWithNotification(const Json& payload) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto requester = requesterOfPayload(payload);
    if (!requester) return;
    std::weak_ptr<ZUNFriendRequestNotificationHandler> weak = self<ZUNFriendRequestNotificationHandler>();
    const std::string userId = *requester;
    ZUNFriendsManager::relationWithUser(userId, [weak, userId](const std::optional<std::string>& relation) {
        auto handler = weak.lock();
        if (!handler || relation != std::optional<std::string>(ZUNFriendRelationRequested)) return;
        ZUNFriendsManager::checkFriendRequestCountWithCompletion(nullptr);
        ZUNFriendRelations::postFriendListChangedNotification(userId, std::string(ZUNFriendRelationRequested), handler);
        const auto database = ZUNSharedDatabase::database();
        if (!database) return;
        database->fetchUserWithIdAndSyncWithServer(userId, [weak](const ZUNSharedDatabase::Record& record) {
            auto owner = weak.lock();
            const auto user = std::dynamic_pointer_cast<ZUNUserInfoModel>(record);
            if (!owner || !user) return;
            const auto& show = ZUNScreenShotServices::shared().showNotification;
            if (!show) {
                ZUNAppEventLog::shared().notAvailable("event", "friend-request banner", "no in-app banner installed");
                return;
            }
            show(owner->inAppNotificationItemForUser(*user));
        });
    });
}

void ZUNFriendRequestNotificationHandler::acceptFriendRequestWithUser(const std::string& userId,
                                                                      std::function<void()> completion) {
    ZUN_ASSERT_MAIN_THREAD();
    auto done = std::make_shared<std::function<void()>>(std::move(completion));
    auto finish = [done] {
        if (*done) (*done)();
    };
    std::weak_ptr<ZUNFriendRequestNotificationHandler> weak = self<ZUNFriendRequestNotificationHandler>();
    ZUNFriendsManager::relationWithUser(userId, [weak, userId, finish](const std::optional<std::string>& relation) {
        auto handler = weak.lock();
        if (!handler || relation != std::optional<std::string>(ZUNFriendRelationRequested)) {
            finish();
            return;
        }
        ZUNFriendRelations::postFriendListChangedNotification(userId, std::string(ZUNFriendRelationRequested), handler);
        ZUNFriendRelations::requestFriendWithUser(
            userId, handler, [finish](const std::optional<std::string>& answered) {
                if (!answered) {
                    finish();
                    return;
                }
                ZUNFriendsManager::checkFriendRequestCountWithCompletion([finish](bool) { finish(); });
            });
    });
}

void ZUNFriendRequestNotificationHandler::popupFriendRequestListIfNeeded() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto front = zun_appFrontmostViewController();
    if (!front || std::dynamic_pointer_cast<ZUNFriendRequestListViewController>(front)) return;
    auto screen = std::make_shared<ZUNFriendRequestListViewController>();
    if (std::dynamic_pointer_cast<ZUNFriendListViewController>(front) && front->navigationController()) {
        front->navigationController()->pushViewController(screen, true);
        return;
    }
    std::weak_ptr<ZUNFriendRequestListViewController> weakScreen = screen;
    screen->navigationItem()->setLeftBarButtonItem(ZUNUINavigationController::createNavBarButton(
        "关闭", weakScreen, bindWeak(weakScreen, &ZUNFriendRequestListViewController::goBack)));
    front->presentViewController(ZUNUINavigationController::initWithRootViewController(screen), true, nullptr);
}

std::shared_ptr<ZUNInAppNotificationDefaultItem> ZUNFriendRequestNotificationHandler::inAppNotificationItemForUser(
    const ZUNUserInfoModel& user) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto css = ZUNFriendStyleSheet::currentStyleSheet();
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    const CGFloat avatarSize = css->friendListAvatarSize();
    auto display = std::make_shared<UIView>(CGRectMake(0, 0, width, avatarSize));
    auto avatar = std::make_shared<ZUNUserAvatarView>();
    avatar->setupUIForUserInfoModel(user);
    display->addSubview(avatar);
    auto nickname = std::make_shared<UILabel>();
    nickname->setText(user.nickname);
    nickname->setTextColor(css->colorOfLighterText());
    nickname->setFont(css->fontOfH3());
    display->addSubview(nickname);
    auto greeting = std::make_shared<UILabel>();
    greeting->setText(std::string("请求添加你为好友"));
    greeting->setTextColor(css->colorOfLightText());
    greeting->setFont(css->fontOfH4());
    display->addSubview(greeting);
    ConstraintBuilder::make(avatar, [&](ConstraintMaker& make) {
        make.left().equalTo(display);
        make.centerY().equalTo(display);
        make.width().height().equalTo(avatarSize);
    });
    ConstraintBuilder::make(nickname, [&](ConstraintMaker& make) {
        make.left().equalTo(ViewAttribute::right(avatar)).offset(css->friendListAvatarRightMargin());
        make.top().equalTo(ViewAttribute::top(avatar));
        make.right().lessThanOrEqualTo(display);
    });
    ConstraintBuilder::make(greeting, [&](ConstraintMaker& make) {
        make.left().equalTo(ViewAttribute::left(nickname));
        make.top().equalTo(ViewAttribute::bottom(nickname));
        make.right().lessThanOrEqualTo(display);
    });

    auto item = std::make_shared<ZUNInAppNotificationDefaultItem>();
    item->displayView = display;
    item->duration = kBannerDuration;
    std::weak_ptr<ZUNFriendRequestNotificationHandler> weak = self<ZUNFriendRequestNotificationHandler>();
    const std::string userId = user.userId.value_or("");
    // A tap on the banner itself brings up the request screen.
    item->action = bindWeak(weak, &ZUNFriendRequestNotificationHandler::popupFriendRequestListIfNeeded);
    item->actions.push_back({"接受", [weak, userId] {
                                 if (auto handler = weak.lock(); handler && !userId.empty()) {
                                     handler->acceptFriendRequestWithUser(userId, nullptr);
                                 }
                             }});
    return item;
}
