#include "SDKs/CorvaneCoinrail/Manager/CorvaneCoinrailScheduler.h"

#include <nlohmann/json.hpp>

#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIViewController.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailAccountData.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailConfig.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailDeployment.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailLog.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailUtils.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailLoginModel.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailUser.h"
#include "SDKs/CorvaneCoinrail/Manager/CorvaneCoinrailViewControllerRouter.h"

namespace {

CorvaneCoinrailScheduler::WelcomePresenter& schedulerWelcomeSlot() {
    static CorvaneCoinrailScheduler::WelcomePresenter presenter;
    return presenter;
}

// Calls the block when the button with the given title is tapped. The alert
// holds it (an associated object), so it lives exactly as long as the alert.
class SchedulerAlertAction : public UIAlertViewDelegate {
public:
    SchedulerAlertAction(std::string button, std::function<void()> action)
        : button_(std::move(button)), action_(std::move(action)) {}
    void alertViewClickedButtonAtIndex(const std::shared_ptr<UIAlertView>& alert, long index) override {
        if (alert->buttonTitleAtIndex(index) == button_ && action_) action_();
    }

private:
    std::string button_;
    std::function<void()> action_;
};

const char schedulerAlertActionKey = 0;

void schedulerAlert(const std::string& message, const std::string& button, std::function<void()> action) {
    auto adapter = std::make_shared<SchedulerAlertAction>(button, std::move(action));
    auto alert = std::make_shared<UIAlertView>(std::string("提示"), message, adapter, std::string("取消"),
                                               std::vector<std::string>{button});
    alert->setAssociatedObject(&schedulerAlertActionKey, std::shared_ptr<SchedulerAlertAction>(adapter));
    alert->show();
}

}  // namespace

std::shared_ptr<CorvaneCoinrailScheduler> CorvaneCoinrailScheduler::sharedInstance() {
    ZUN_ASSERT_MAIN_THREAD();
    static const std::shared_ptr<CorvaneCoinrailScheduler> shared = [] {
        auto scheduler = std::make_shared<CorvaneCoinrailScheduler>();
        scheduler->commonInit();
        return scheduler;
    }();
    return shared;
}

void CorvaneCoinrailScheduler::setWelcomePresenter(WelcomePresenter presenter) {
    ZUN_ASSERT_MAIN_THREAD();
    schedulerWelcomeSlot() = std::move(presenter);
}

void CorvaneCoinrailScheduler::commonInit() {
    ZUN_ASSERT_MAIN_THREAD();
    loginModel = CorvaneCoinrailLoginModel::sharedModel();
    config = CorvaneCoinrailConfig::sharedInstance();
    baseViewController = std::dynamic_pointer_cast<UIViewController>(config->rootViewController.lock());
    std::weak_ptr<CorvaneCoinrailScheduler> weak =
        std::static_pointer_cast<CorvaneCoinrailScheduler>(shared_from_this());
    auto center = NSNotificationCenter::defaultCenter();
    center->addObserver(weak, bindWeak(weak, &CorvaneCoinrailScheduler::handleNotification),
                        kDialogDismissNotification);
    center->addObserver(weak, bindWeak(weak, &CorvaneCoinrailScheduler::showWelcome),
                        UIApplicationDidBecomeActiveNotification);
}

std::shared_ptr<CorvaneCoinrailAccountData> CorvaneCoinrailScheduler::accountData() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!accountData_) accountData_ = CorvaneCoinrailAccountData::sharedInstance();
    return accountData_;
}

std::optional<std::string> CorvaneCoinrailScheduler::currentOperatingPhoneNumber() {
    ZUN_ASSERT_MAIN_THREAD();
    if (currentOperatingPhoneNumber_) return currentOperatingPhoneNumber_;
    return CorvaneCoinrailUtils::phoneNumberFromYdAccount(accountData()->currentUsername);
}

std::optional<std::string> CorvaneCoinrailScheduler::welcomeMessage(const std::string& userType) {
    ZUN_ASSERT_MAIN_THREAD();
    std::optional<std::string> name = loginModel->currentUsername();
    if (!name) return std::nullopt;
    if (userType == "mobile") name = CorvaneCoinrailUtils::phoneNumberFromYdAccount(name);
    if (userType == "corvane") name = CorvaneCoinrail_passmerePrefixName(*name);
    const auto nickname = CorvaneCoinrail_text(loginModel->getCurrentLoginUserInfo(), "nickname");
    if (nickname && userType == "corvane" && config->enableAvatar && !nickname->empty()) name = nickname;
    return *name + ",欢迎进入游戏！";
}

void CorvaneCoinrailScheduler::showWelcomeText(const std::string& text) {
    const auto app = UIApplication::sharedApplication();
    if (app && app->applicationState() != UIApplicationStateActive) {
        needShowWelcome = true;
        return;
    }
    const auto& presenter = schedulerWelcomeSlot();
    if (!presenter) {
        CorvaneCoinrailLog::debug("welcome HUD not available");
        return;
    }
    if (!presenter(text, 2)) needShowWelcome = true;
}

void CorvaneCoinrailScheduler::showWelcome() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!needShowWelcome) return;
    const auto message =
        welcomeMessage(CorvaneCoinrail_text(loginModel->getCurrentLoginUserInfo(), "userType").value_or(""));
    if (!message) return;
    needShowWelcome = false;
    showWelcomeText(*message);
}

void CorvaneCoinrailScheduler::resetBaseViewController() {
    ZUN_ASSERT_MAIN_THREAD();
    baseViewController = std::dynamic_pointer_cast<UIViewController>(config->rootViewController.lock());
}

void CorvaneCoinrailScheduler::handleNotification() {
    ZUN_ASSERT_MAIN_THREAD();
    bindResultStatus = 0;
    if (actionAfterDialogDismiss == 1) loginGame();
}

void CorvaneCoinrailScheduler::clearTokenForCurrentUser() {
    ZUN_ASSERT_MAIN_THREAD();
    auto data = accountData();
    if (!data->currentUsername || !data->userInfos.contains(*data->currentUsername)) return;
    data->userInfos[*data->currentUsername]["token"] = "";
}

bool CorvaneCoinrailScheduler::handleErrorCodeFromServer(long code, const std::shared_ptr<UIViewController>& from) {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<UIViewController> weakFrom = from;
    const auto push = [weakFrom](const std::string& route, const Json& params) {
        CorvaneCoinrailViewControllerRouter::sharedRouter()->routeToPath(route, weakFrom.lock(), params, 0);
    };
    const auto security = [push](const char* entry) {
        CorvaneCoinrailMobileSecurityCenter::getUrlStringForEntry(
            std::string(entry), false,
            [push](const std::string& url) {
                push("webMobile", Json{{"urlString", url}});
            },
            [](long, const std::string& message) { CorvaneCoinrailLog::always("security centre: " + message); });
    };
    switch (code) {
        case 411:
        case 1306:
            clearTokenForCurrentUser();
            schedulerAlert("用户登录已失效，请重新登录", "登录", [push] { push("inputPhone", Json::object()); });
            return true;
        case 422:
            schedulerAlert("手机帐号已锁定，请前往解锁", "解锁", [security] { security("offAccountUnlock"); });
            return true;
        case 602:
            schedulerAlert("手机帐号已冻结，请前往解除冻结", "解冻", [security] { security("offAccountAppeal"); });
            return true;
        case 609:
        case 1340:
            clearTokenForCurrentUser();
            schedulerAlert("请验证手机号，确保帐号正常使用", "确定",
                           [push] { push("mobileSMSLogin", Json::object()); });
            return true;
        default:
            return false;
    }
}

bool CorvaneCoinrailScheduler::presentGuideFromViewController(const std::shared_ptr<UIViewController>& from) {
    ZUN_ASSERT_MAIN_THREAD();
    const Json status = accountData()->verifyStatus();
    if (!status.is_object()) return false;
    std::string screen;
    if (CorvaneCoinrail_bool(status, "need_sms"))
        screen = "CorvaneCoinrailMobileAuthSmsViewController";
    else if (CorvaneCoinrail_bool(status, "need_passwd") || CorvaneCoinrail_bool(status, "need_email"))
        screen = "CorvaneCoinrailMobileBindGuideViewController";
    else
        return false;
    const auto guide = CorvaneCoinrailScreenRegistry::make(screen, screen, Json{{"currentStatus", 1}}, 1);
    if (!guide) return false;  // not available: no guide, the login goes on
    accountData()->markVerifyStatusNeedRefresh();
    const auto navigation = from ? from->navigationController() : nullptr;
    if (navigation)
        navigation->pushViewController(guide, false);
    else
        CorvaneCoinrailViewControllerRouter::presentOverContext(
            UINavigationController::initWithRootViewController(guide), from);
    actionAfterDialogDismiss = 1;
    return true;
}

void CorvaneCoinrailScheduler::loginGame() {
    ZUN_ASSERT_MAIN_THREAD();
    const Json info = loginModel->getCurrentLoginUserInfo();
    const auto user = CorvaneCoinrailLoginModel::coinrailUserFromUserInfo(info);
    const auto delegate = CorvaneCoinrailHostDelegates::delegate();
    if (user && delegate) {
        delegate->userDidLogin(user);
        if (const auto message = welcomeMessage(user->userType.value_or(""))) showWelcomeText(*message);
    }
    actionAfterDialogDismiss = 0;
}

void CorvaneCoinrailMobileSecurityCenter::getUrlStringForEntry(const std::optional<std::string>& module, bool isLogin,
                                                               std::function<void(const std::string&)> success,
                                                               std::function<void(long, const std::string&)> failure) {
    const auto model = CorvaneCoinrailLoginModel::sharedModel();
    const auto data = model->accountData();
    const auto deployment = CorvaneCoinrailDeployment::current();
    if (!isLogin) {
        if (success)
            success(deployment.passmereSecurityRoot + "/yd/appin?module=" + module.value_or("") +
                    "&id=" + data->passmereDeviceId.value_or(""));
        return;
    }
    model->fetchURLStringForMobileWebEntry(
        module, data->currentUsername,
        [success](const std::optional<std::string>& url) {
            if (success) success(url.value_or(""));
        },
        std::move(failure));
}

bool CorvaneCoinrailMobileSecurityCenter::gotoMobileSecurityWeb(const std::string& url,
                                                                const std::shared_ptr<UIViewController>& from) {
    const auto page =
        CorvaneCoinrailScreenRegistry::make("CorvaneCoinrailPassmereMobileSecurityWebViewController",
                                            "CorvaneCoinrailLoginWebViewController", Json{{"url", url}}, 1);
    if (!page) return false;
    CorvaneCoinrailViewControllerRouter::presentOverContext(UINavigationController::initWithRootViewController(page),
                                                            from);
    return true;
}
