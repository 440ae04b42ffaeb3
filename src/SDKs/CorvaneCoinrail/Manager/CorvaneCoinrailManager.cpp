#include "SDKs/CorvaneCoinrail/Manager/CorvaneCoinrailManager.h"

#include <mutex>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIDevice.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIViewController.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailAccountData.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailConfig.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailDeployment.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailHTTPClient.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailLog.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailUtils.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailLoginModel.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailTracer.h"
#include "SDKs/CorvaneCoinrail/Manager/CorvaneCoinrailThemeConfig.h"
#include "SDKs/CorvaneCoinrail/PayModel/CorvaneCoinrailPayModel.h"
#include "SDKs/CorvaneCoinrail/PayModel/CorvaneCoinrailPayRecords.h"
#include "SDKs/CorvaneCoinrail/Weibo/CorvaneCoinrailWeiboLoginModel.h"
#include "SDKs/CorvaneCoinrail/Weibo/CorvaneCoinrailWeiboManager.h"
#include "SDKs/CorvaneTallyline/CorvaneTallylineAgent.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

std::shared_ptr<CorvaneCoinrailConfig> managerConfig() {
    return CorvaneCoinrailConfig::sharedInstance();
}

std::shared_ptr<CorvaneCoinrailLoginModel> managerModel() {
    return CorvaneCoinrailLoginModel::sharedModel();
}

void managerReport(const CorvaneCoinrailManager::Opened& opened, CorvaneCoinrailRouteResult result) {
    if (opened) opened(result);
}

// The usage tracer's view of the event-counting agent.
class ManagerTallylineAgent : public CorvaneTallylineAgentInterface {
public:
    explicit ManagerTallylineAgent(std::shared_ptr<CorvaneTallylineAgent> agent) : agent_(std::move(agent)) {}
    void setUploadOnlyWifi(bool onlyWifi) override { agent_->setUploadOnlyWifi(onlyWifi); }
    void recordEvent(const std::string& name, const Json& segmentation) override {
        agent_->recordEvent(name, segmentation);
    }

private:
    std::shared_ptr<CorvaneTallylineAgent> agent_;
};

}  // namespace

std::shared_ptr<CorvaneCoinrailManager> CorvaneCoinrailManager::sharedManagerWithGameId(const std::string& gameId) {
    ZUN_ASSERT_MAIN_THREAD();
    static const std::shared_ptr<CorvaneCoinrailManager> shared = [&] {
        auto manager = std::make_shared<CorvaneCoinrailManager>();
        CorvaneCoinrailTracer::setAgentProvider([](const std::string& appKey) {
            return std::make_shared<ManagerTallylineAgent>(CorvaneTallylineAgent::sharedInstanceWithAppKey(appKey));
        });
        managerConfig()->gameId = gameId;
        manager->initServerHost();
        return manager;
    }();
    return shared;
}

void CorvaneCoinrailManager::setEnvironment(const std::string& environment) {
    ZUN_ASSERT_MAIN_THREAD();
    managerConfig()->environment = environment;
}

void CorvaneCoinrailManager::setLoginOption(long option) {
    ZUN_ASSERT_MAIN_THREAD();
    managerConfig()->loginOption = option;
}

void CorvaneCoinrailManager::setDebugMode(bool enabled) {
    ZUN_ASSERT_MAIN_THREAD();
    CorvaneCoinrailLog::setDebugMode(enabled);
}

void CorvaneCoinrailManager::initServerHost() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto config = managerConfig();
    for (const auto& [game, host] : CorvaneCoinrailDeployment::current().qaGames) {
        if (config->gameId == game) {
            config->serverHost = host;
            return;
        }
    }
}

void CorvaneCoinrailManager::enablePay() {
    ZUN_ASSERT_MAIN_THREAD();
    managerConfig()->enablePay = true;
}

void CorvaneCoinrailManager::setThemeConfig(const std::shared_ptr<CorvaneCoinrailThemeConfig>& theme) {
    ZUN_ASSERT_MAIN_THREAD();
    if (theme) managerConfig()->themeConfig = theme;
}

std::shared_ptr<CorvaneCoinrailDelegate> CorvaneCoinrailManager::delegate() const {
    ZUN_ASSERT_MAIN_THREAD();
    return CorvaneCoinrailHostDelegates::delegate();
}

void CorvaneCoinrailManager::setDelegate(const std::shared_ptr<CorvaneCoinrailDelegate>& delegate) {
    ZUN_ASSERT_MAIN_THREAD();
    CorvaneCoinrailHostDelegates::setDelegate(delegate);
}

std::shared_ptr<CorvaneCoinrailBackgroundLoginDelegate> CorvaneCoinrailManager::backgroundLoginDelegate() const {
    ZUN_ASSERT_MAIN_THREAD();
    return CorvaneCoinrailHostDelegates::backgroundLoginDelegate();
}

void CorvaneCoinrailManager::setBackgroundLoginDelegate(
    const std::shared_ptr<CorvaneCoinrailBackgroundLoginDelegate>& delegate) {
    ZUN_ASSERT_MAIN_THREAD();
    CorvaneCoinrailHostDelegates::setBackgroundLoginDelegate(delegate);
}

std::shared_ptr<CorvaneCoinrailUser> CorvaneCoinrailManager::getCurrentLoginUser() const {
    ZUN_ASSERT_MAIN_THREAD();
    return CorvaneCoinrailLoginModel::coinrailUserFromUserInfo(managerModel()->getCurrentLoginUserInfo());
}

void CorvaneCoinrailManager::logoutCurrentUser() {
    ZUN_ASSERT_MAIN_THREAD();
    if (managerModel()->isInLogin()) managerModel()->logout();
}

void CorvaneCoinrailManager::fetchConfigThen(const std::shared_ptr<UIViewController>& from, bool userManagement,
                                             Opened opened) {
    auto self = std::static_pointer_cast<CorvaneCoinrailManager>(shared_from_this());
    std::weak_ptr<UIViewController> weakFrom = from;
    // Touches wait (without dimming) while the configuration is fetched.
    ZUNProgressHUD::showWithMaskType(ZUNProgressHUDMaskType::Clear);
    managerModel()->fetchSDKConfFromServer(
        [self, weakFrom, userManagement, opened](const Json& config) {
            ZUNProgressHUD::dismiss();
            managerConfig()->applyConfigFromServer(config);
            self->setDidUpdateConfig(true);
            const auto presenter = weakFrom.lock();
            if (userManagement)
                self->presentUserManagementDialogFromViewControllerIntern(presenter, opened);
            else
                self->authenticateUserFromViewControllerIntern(presenter, opened);
        },
        [userManagement, opened](const std::string& message) {
            const auto config = managerConfig();
            std::string shown = message;
            if (!userManagement || message == config->networkErrorString) {
                shown = "网络不给力，请检查网络状态后重试";
            } else if (message == config->serverErrorString) {
                shown = "系统维护中，请稍后再试";
            }
            CorvaneCoinrailLog::always("configuration fetch failed: " + message);
            ZUNProgressHUD::dismiss();
            ZUNProgressHUD::showErrorWithStatus(shown);
            if (userManagement)
                if (const auto delegate = CorvaneCoinrailHostDelegates::delegate()) delegate->userDialogDidFinish();
            managerReport(opened, CorvaneCoinrailRouteResult::Refused);
        });
}

void CorvaneCoinrailManager::authenticateUserFromViewController(const std::shared_ptr<UIViewController>& from,
                                                                Opened opened) {
    ZUN_ASSERT_MAIN_THREAD();
    if (didUpdateConfig()) {
        authenticateUserFromViewControllerIntern(from, std::move(opened));
        return;
    }
    fetchConfigThen(from, false, std::move(opened));
}

void CorvaneCoinrailManager::authenticateUserFromViewControllerIntern(const std::shared_ptr<UIViewController>& from,
                                                                      Opened opened) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto config = managerConfig();
    config->rootViewController = from;
    bool saved = false;
    const Json accounts = managerModel()->getAllUserLoginInfo();
    for (const auto& [name, record] : accounts.items())
        if (CorvaneCoinrail_text(record, "type") != std::optional<std::string>("guest")) saved = true;
    const std::string route = saved ? "accountList" : config->onlySupportPassmere() ? "emailLogin" : "loginChannel";
    managerReport(opened,
                  CorvaneCoinrailViewControllerRouter::sharedRouter()->routeToPath(route, from, Json::object(), 1));
}

void CorvaneCoinrailManager::presentUserManagementDialogFromViewController(
    const std::shared_ptr<UIViewController>& from, Opened opened) {
    ZUN_ASSERT_MAIN_THREAD();
    if (didUpdateConfig()) {
        presentUserManagementDialogFromViewControllerIntern(from, std::move(opened));
        return;
    }
    fetchConfigThen(from, true, std::move(opened));
}

void CorvaneCoinrailManager::presentUserManagementDialogFromViewControllerIntern(
    const std::shared_ptr<UIViewController>& from, Opened opened) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto config = managerConfig();
    config->checkTimestampAndUpdateConfig();
    config->rootViewController = from;
    const auto model = managerModel();
    std::shared_ptr<UIViewController> screen;
    const bool loggedIn = model->isInLogin();
    if (loggedIn) {
        config->setNotificationStatusForKey("maven", false);
        const bool guest =
            CorvaneCoinrail_text(model->getCurrentLoginUserInfo(), "userType") == std::optional<std::string>("guest");
        const auto app = UIApplication::sharedApplication();
        const bool landscape = app && UIInterfaceOrientationIsLandscape(app->statusBarOrientation()) &&
                               UI_USER_INTERFACE_IDIOM() != UIUserInterfaceIdiomPad;
        screen = CorvaneCoinrailScreenRegistry::make(
            "CorvaneCoinrailMavenViewController",
            landscape ? "CorvaneCoinrailMavenViewController-landscape" : "CorvaneCoinrailMavenViewController",
            Json{{"isGuestUser", guest}}, 1);
    } else if (!model->getAllUserLoginInfo().empty()) {
        screen = CorvaneCoinrailScreenRegistry::make("CorvaneCoinrailOldUserLoginViewController",
                                                     "CorvaneCoinrailOldUserLoginViewController", Json::object(), 1);
    } else {
        const bool channels = config->enableSinaWeiboLogin || config->enableGuestLogin || config->enableMobileLogin;
        screen = channels
                     ? CorvaneCoinrailScreenRegistry::make("CorvaneCoinrailMainLoginViewController",
                                                           "CorvaneCoinrailMainLoginViewController", Json::object(), 1)
                     : CorvaneCoinrailScreenRegistry::make("CorvaneCoinrailNewUserLoginViewController",
                                                           "CorvaneCoinrailNewUserLoginViewController",
                                                           Json{{"hasBackButton", false}}, 1);
    }
    if (!screen) {
        managerReport(opened, CorvaneCoinrailRouteResult::NotAvailable);
        return;
    }
    auto navigation = UINavigationController::initWithRootViewController(screen);
    CorvaneCoinrailViewControllerRouter::presentOverContext(navigation, from);
    managerReport(opened, CorvaneCoinrailRouteResult::Opened);
}

bool CorvaneCoinrailManager::presentBindGuestUserFromViewController(const std::shared_ptr<UIViewController>& from) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto config = managerConfig();
    config->checkTimestampAndUpdateConfig();
    config->rootViewController = from;
    const auto info = managerModel()->getCurrentLoginUserInfo();
    if (CorvaneCoinrail_text(info, "userType") != std::optional<std::string>("guest")) return false;
    const auto screen = CorvaneCoinrailScreenRegistry::make("CorvaneCoinrailBindGuestUserViewController",
                                                            "CorvaneCoinrailBindGuestUserViewController",
                                                            Json{{"hasBackButton", false}}, 1);
    if (!screen) return false;
    CorvaneCoinrailViewControllerRouter::presentOverContext(UINavigationController::initWithRootViewController(screen),
                                                            from);
    return true;
}

void CorvaneCoinrailManager::backgroundLogin(const std::string& username, const std::string& password,
                                             UserSuccess success, MessageFailure failure) {
    ZUN_ASSERT_MAIN_THREAD();
    managerModel()->login(username, password, std::move(success), std::move(failure));
}

void CorvaneCoinrailManager::webLoginPage(const std::optional<std::string>& url, const std::string& urlType,
                                          std::function<void(const std::shared_ptr<UIViewController>&)> success,
                                          MessageFailure failure) {
    const auto page = CorvaneCoinrailScreenRegistry::make(
        "CorvaneCoinrailLoginWebViewController", "CorvaneCoinrailLoginWebViewController",
        Json{{"url", url.value_or("")}, {"urlType", urlType}, {"disableRenderNavBar", true}}, 1);
    if (!page) {
        const std::string message = "CorvaneCoinrailLoginWebViewController is not available";
        if (const auto background = CorvaneCoinrailHostDelegates::backgroundLoginDelegate())
            background->userLoginFail(message);
        if (failure) failure(message);
        return;
    }
    if (success) success(page);
}

void CorvaneCoinrailManager::sinaWeiboLoginSuccess(
    std::function<void(const std::shared_ptr<UIViewController>&)> success, MessageFailure failure) {
    ZUN_ASSERT_MAIN_THREAD();
    auto self = std::static_pointer_cast<CorvaneCoinrailManager>(shared_from_this());
    managerModel()->getOauthLoginURLString(
        3,
        [self, success, failure](const std::optional<std::string>& url) {
            self->webLoginPage(url, "sinaweibo", success, failure);
        },
        [failure](const std::string& message) {
            if (const auto background = CorvaneCoinrailHostDelegates::backgroundLoginDelegate())
                background->userLoginFail(message);
            if (failure) failure(message);
        });
}

void CorvaneCoinrailManager::corvanePassportRegisterSuccess(
    std::function<void(const std::shared_ptr<UIViewController>&)> success, MessageFailure failure) {
    ZUN_ASSERT_MAIN_THREAD();
    auto self = std::static_pointer_cast<CorvaneCoinrailManager>(shared_from_this());
    managerModel()->getRegisterURLString(
        false, false,
        [self, success, failure](const std::optional<std::string>& url) {
            self->webLoginPage(url, "register", success, failure);
        },
        [failure](const std::string& message) {
            if (const auto background = CorvaneCoinrailHostDelegates::backgroundLoginDelegate())
                background->userLoginFail(message);
            if (failure) failure(message);
        });
}

void CorvaneCoinrailManager::thirdpartyLoginWithChannelId(const std::optional<std::string>& channelId,
                                                          const std::optional<std::string>& uid,
                                                          const std::optional<std::string>& displayName,
                                                          UserSuccess success, MessageFailure failure) {
    ZUN_ASSERT_MAIN_THREAD();
    managerModel()->thirdpartyLoginFromServer(channelId, uid, displayName, std::move(success), std::move(failure));
}

bool CorvaneCoinrailManager::hasNotification() const {
    ZUN_ASSERT_MAIN_THREAD();
    return CorvaneCoinrail_bool(managerConfig()->notificationStatus(), "maven");
}

void CorvaneCoinrailManager::payOrder(const std::string& orderId, const std::string& uid, const std::string& gameName,
                                      const std::string& goodsName, const std::string&,
                                      const std::shared_ptr<UIViewController>& from) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!managerConfig()->enablePay) return;
    const auto info = managerModel()->getCurrentLoginUserInfo();
    if (info.is_null() || CorvaneCoinrail_text(info, "uid") != uid) {
        if (const auto delegate = CorvaneCoinrailHostDelegates::delegate()) delegate->orderDidPay(3);
        return;
    }
    const auto failed = [] {
        if (const auto delegate = CorvaneCoinrailHostDelegates::delegate()) delegate->orderDidPay(1);
    };
    std::weak_ptr<UIViewController> weakFrom = from;
    CorvaneCoinrailPayModel::sharedModel()->fetchOrderInfo(
        orderId,
        [weakFrom, gameName, goodsName, failed](const Json& reply) {
            const auto presenter = weakFrom.lock();
            auto order = CorvaneCoinrailOrderFromInitReply(reply);
            if (!order || !presenter) {
                CorvaneCoinrailLog::debug(order ? "pay order: the game's screen is gone" : "pay order: no order");
                failed();
                return;
            }
            managerConfig()->rootViewController = presenter;
            (*order)["goodsName"] = goodsName;
            (*order)["gameName"] = gameName;
            const auto app = UIApplication::sharedApplication();
            const auto orientation = app ? app->statusBarOrientation() : UIInterfaceOrientationPortrait;
            const bool landscape = orientation == UIInterfaceOrientationLandscapeLeft ||
                                   orientation == UIInterfaceOrientationLandscapeRight;
            const auto screen = CorvaneCoinrailScreenRegistry::make(
                "CorvaneCoinrailPayChannelViewController",
                landscape ? "CorvaneCoinrailPayChannel-landscape" : "CorvaneCoinrailPayChannel", *order, 1);
            if (!screen) {
                failed();
                return;
            }
            CorvaneCoinrailViewControllerRouter::presentOverContext(
                UINavigationController::initWithRootViewController(screen), presenter);
        },
        [failed](const std::string& message) {
            CorvaneCoinrailLog::debug("pay order: " + message);
            failed();
        });
}

bool CorvaneCoinrailManager::handleOpenURL(const std::string& url) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto config = managerConfig();
    if (config->weiboStatus == 1 && config->weiboLoginType == 1) {
        // The microblog app answers a login under way.
        config->isLoginEnterForground = true;
        config->weiboStatus = 0;
        const auto parsed = NSURL::URLWithString(url);
        return parsed && CorvaneCoinrailWeiboLoginModel::sharedModel()->handleOpenURL(*parsed);
    }
    // The share SDK is not linked into this build: nothing else takes URLs.
    return true;
}

void CorvaneCoinrailManager::enableSinaWeiboSSOWithAppkey(const std::string& appKey, const std::string& redirectURI) {
    ZUN_ASSERT_MAIN_THREAD();
    managerConfig()->weiboLoginType = 1;
    CorvaneCoinrailWeiboLoginModel::sharedModel()->initWithAppkey(appKey, redirectURI);
}

void CorvaneCoinrailManager::getCurrentUserWeiboInfo(
    std::function<void(const std::shared_ptr<CorvaneCoinrailFriend>&)> success, CodeFailure failure) {
    ZUN_ASSERT_MAIN_THREAD();
    CorvaneCoinrailWeiboManager::sharedManager()->getWeiboUserInfoSuccess(std::move(success), std::move(failure));
}

void CorvaneCoinrailManager::getCurrentUserFriendList(
    std::function<void(const std::vector<std::shared_ptr<CorvaneCoinrailFriend>>&)> success, CodeFailure failure) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!managerConfig()->enableFriend) {
        if (failure) failure(1, "好友查询功能关闭");
        return;
    }
    CorvaneCoinrailWeiboManager::sharedManager()->getWeiboFriendListSuccess(std::move(success), std::move(failure));
}

void CorvaneCoinrailManager::getUserTicket(std::function<void(const std::optional<std::string>&)> success,
                                           CodeFailure failure) {
    ZUN_ASSERT_MAIN_THREAD();
    managerModel()->getUserTicket(std::move(success), std::move(failure));
}

std::optional<std::string> CorvaneCoinrailManager::getRecommendedNickname() const {
    ZUN_ASSERT_MAIN_THREAD();
    const auto data = managerModel()->accountData();
    if (!data->currentUsername) return std::nullopt;
    auto nickname = CorvaneCoinrail_text(CorvaneCoinrail_member(data->userInfos, *data->currentUsername), "nickname");
    if (nickname && nickname->empty()) return std::nullopt;
    return nickname;
}

void CorvaneCoinrailManager::refreshCurrentUserInfo(UserSuccess success, MessageFailure failure) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto model = managerModel();
    if (!model->isInLogin()) {
        if (failure) failure("User not login");
        return;
    }
    model->checkTokenFromServer(CorvaneCoinrail_text(model->getCurrentLoginUserInfo(), "username").value_or(""),
                                std::move(success), [failure](long, const std::string& message) {
                                    if (failure) failure(message);
                                });
}

void CorvaneCoinrailManager::loginWithGameId(const std::optional<std::string>& gameId,
                                             const std::optional<std::string>& uid,
                                             const std::optional<std::string>& deviceId,
                                             const std::optional<std::string>& token, UserSuccess succ,
                                             CodeFailure failure) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!gameId || !uid || !deviceId || !token) {
        if (failure) failure(0, "参数错误");
        return;
    }
    auto mapped = [failure](long code, const std::string& message) {
        CorvaneCoinrailLoginModel::reportSessionFailure(failure, code, message);
    };
    const auto model = managerModel();
    const auto name = model->accountData()->mostRecentAccount(
        [&uid](const Json& record) { return CorvaneCoinrail_text(record, "uid") == uid; });
    if (name)
        model->checkTokenFromServer(*name, std::move(succ), std::move(mapped));
    else
        model->exchangeGameToken(gameId, uid, deviceId, token, std::move(succ), std::move(mapped));
}
