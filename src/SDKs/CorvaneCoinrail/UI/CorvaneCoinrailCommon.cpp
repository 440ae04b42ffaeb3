#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailCommon.h"

#include <nlohmann/json.hpp>

#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailAccountData.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailLog.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailLoginModel.h"
#include "SDKs/CorvaneCoinrail/Manager/CorvaneCoinrailScheduler.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailBaseViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailMessageManager.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailNavigationController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailPhoneCodeView.h"
#include "SDKs/CorvaneCoinrail/UI/UIAlertView+Block.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

enum class CommonWay { Push, PushOrModal, Modal };

using CommonResult = CorvaneCoinrailRouteResult;

void commonPresentInNewStack(const std::shared_ptr<UIViewController>& screen,
                             const std::shared_ptr<UIViewController>& from) {
    const auto navigation = CorvaneCoinrailNavigationController::initWithRootViewController(screen);
    navigation->setNavigationBarHidden(true);
    CorvaneCoinrailViewControllerRouter::presentOverContext(navigation, from);
}

CommonResult commonPresent(const std::string& className, Json params, const std::shared_ptr<UIViewController>& from,
                           CommonWay way) {
    if (!from) return CommonResult::Refused;
    const auto navigation = from->navigationController();
    const bool callerIsSDKScreen = std::dynamic_pointer_cast<CorvaneCoinrailBaseViewController>(from) != nullptr;
    const bool push = way == CommonWay::Push || (way == CommonWay::PushOrModal && callerIsSDKScreen);
    if (push && !navigation) return CommonResult::Refused;
    const auto screen =
        CorvaneCoinrailScreenRegistry::make(className, CorvaneCoinrailNibName(className), params, push ? 0 : 1);
    if (!screen) return CommonResult::NotAvailable;
    if (push)
        navigation->pushViewController(screen, false);
    else if (way == CommonWay::Modal && navigation)
        commonPresentInNewStack(screen, navigation);
    else
        commonPresentInNewStack(screen, from);
    return CommonResult::Opened;
}

// Calls the action of the tapped button, matched by its title.
CorvaneCoinrailAlertViewWrapper::CompletionBlock commonByTitle(
    std::vector<std::pair<std::string, std::function<void()>>> actions) {
    return [actions = std::move(actions)](const std::shared_ptr<UIAlertView>& alert, long index) {
        const auto title = alert ? alert->buttonTitleAtIndex(index) : std::nullopt;
        if (!title) return;
        for (const auto& [button, action] : actions)
            if (button == *title && action) action();
    };
}

void commonLogoutAfterClosingDialog() {
    CorvaneCoinrailDismissSDKDialog(nullptr, false, [] { CorvaneCoinrailLoginModel::sharedModel()->logout(); });
}

}  // namespace

CommonResult CorvaneCoinrailCommon::presentMobileInputMobileNumberFromViewController(
    const std::shared_ptr<UIViewController>& from, bool inPushWay,
    const std::optional<std::string>& currentPhoneNumber) {
    ZUN_ASSERT_MAIN_THREAD();
    static const std::string className = "CorvaneCoinrailInputMobileNumberViewController";
    if (!from) return CommonResult::Refused;
    Json params{{"inPushWay", inPushWay}};
    if (currentPhoneNumber) params["currentPhoneNumber"] = *currentPhoneNumber;
    auto navigation = std::dynamic_pointer_cast<UINavigationController>(from);
    if (!navigation) navigation = from->navigationController();
    if (inPushWay && !navigation) return CommonResult::Refused;
    const auto screen =
        CorvaneCoinrailScreenRegistry::make(className, CorvaneCoinrailNibName(className), params, inPushWay ? 0 : 1);
    if (!screen) return CommonResult::NotAvailable;
    if (inPushWay)
        navigation->pushViewController(screen, false);
    else
        commonPresentInNewStack(screen, from);
    return CommonResult::Opened;
}

CommonResult CorvaneCoinrailCommon::presentMobileRegisterFromViewController(
    const std::shared_ptr<UIViewController>& from) {
    ZUN_ASSERT_MAIN_THREAD();
    return commonPresent("CorvaneCoinrailMobileRegisterViewController", Json::object(), from, CommonWay::Push);
}

CommonResult CorvaneCoinrailCommon::presentMobileBindGuideFromViewController(
    const std::shared_ptr<UIViewController>& from, long currentStatus) {
    ZUN_ASSERT_MAIN_THREAD();
    return commonPresent("CorvaneCoinrailMobileBindGuideViewController", Json{{"currentStatus", currentStatus}}, from,
                         CommonWay::PushOrModal);
}

CommonResult CorvaneCoinrailCommon::presentMobileLoginFromViewController(
    const std::shared_ptr<UIViewController>& from) {
    ZUN_ASSERT_MAIN_THREAD();
    return commonPresent("CorvaneCoinrailMobileLoginViewController", Json::object(), from, CommonWay::Push);
}

CommonResult CorvaneCoinrailCommon::presentMobileSetPasswordFromViewController(
    const std::shared_ptr<UIViewController>& from, long currentStatus) {
    ZUN_ASSERT_MAIN_THREAD();
    return commonPresent("CorvaneCoinrailMobileSettingPasswordViewController", Json{{"currentStatus", currentStatus}},
                         from, CommonWay::PushOrModal);
}

CommonResult CorvaneCoinrailCommon::presentMobileSetPasswordFromViewControllerInModal(
    const std::shared_ptr<UIViewController>& from, long currentStatus) {
    ZUN_ASSERT_MAIN_THREAD();
    return commonPresent("CorvaneCoinrailMobileSettingPasswordViewController", Json{{"currentStatus", currentStatus}},
                         from, CommonWay::Modal);
}

CommonResult CorvaneCoinrailCommon::presentMobileVerifyEmailFromViewController(
    const std::shared_ptr<UIViewController>& from, const std::string& email, bool needMask, bool verifyFail,
    long currentStatus) {
    ZUN_ASSERT_MAIN_THREAD();
    return commonPresent(
        "CorvaneCoinrailMobileVerifyEmailViewController",
        Json{{"currentStatus", currentStatus}, {"email", email}, {"verifyFail", verifyFail}, {"needMask", needMask}},
        from, CommonWay::Push);
}

CommonResult CorvaneCoinrailCommon::presentMobileBindEmailFromViewController(
    const std::shared_ptr<UIViewController>& from, long currentStatus) {
    ZUN_ASSERT_MAIN_THREAD();
    return commonPresent("CorvaneCoinrailMobileBindEmailViewController", Json{{"currentStatus", currentStatus}}, from,
                         CommonWay::PushOrModal);
}

CommonResult CorvaneCoinrailCommon::presentMobileBindEmailFromViewControllerInModal(
    const std::shared_ptr<UIViewController>& from, long currentStatus) {
    ZUN_ASSERT_MAIN_THREAD();
    return commonPresent("CorvaneCoinrailMobileBindEmailViewController", Json{{"currentStatus", currentStatus}}, from,
                         CommonWay::Modal);
}

CommonResult CorvaneCoinrailCommon::presentMobileEmailBindResultFromViewController(
    const std::shared_ptr<UIViewController>& from, const std::string& email, long currentStatus) {
    ZUN_ASSERT_MAIN_THREAD();
    return commonPresent("CorvaneCoinrailMobileEmailBindResultViewController",
                         Json{{"currentStatus", currentStatus}, {"email", email}}, from, CommonWay::Push);
}

CommonResult CorvaneCoinrailCommon::presentMobileAccountThawFromViewController(
    const std::shared_ptr<UIViewController>& from, bool accountLocked, long currentStatus) {
    ZUN_ASSERT_MAIN_THREAD();
    return commonPresent("CorvaneCoinrailMobileAccountThawViewController",
                         Json{{"currentStatus", currentStatus}, {"accountLocked", accountLocked}}, from,
                         CommonWay::PushOrModal);
}

CommonResult CorvaneCoinrailCommon::presentMobileAuthSmsFromViewController(
    const std::shared_ptr<UIViewController>& from, long currentStatus) {
    ZUN_ASSERT_MAIN_THREAD();
    return commonPresent("CorvaneCoinrailMobileAuthSmsViewController", Json{{"currentStatus", currentStatus}}, from,
                         CommonWay::PushOrModal);
}

void CorvaneCoinrailCommon::guideForGuestLoginFromViewController(const std::shared_ptr<UIViewController>& from,
                                                                 std::function<void()> bindBlock,
                                                                 std::function<void()> cancelBlock) {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<UIViewController> weakFrom = from;
    auto bind = [weakFrom, bindBlock] {
        const auto caller = weakFrom.lock();
        if (!caller) return;
        static const std::string className = "CorvaneCoinrailBindGuestUserViewController";
        const auto screen = CorvaneCoinrailScreenRegistry::make(className, CorvaneCoinrailNibName(className),
                                                                Json{{"hasBackButton", false}}, 1);
        if (!screen) return;  // logged by the registry
        if (const auto base = std::dynamic_pointer_cast<CorvaneCoinrailBaseViewController>(screen)) {
            if (const auto delegate = std::dynamic_pointer_cast<CorvaneCoinrailDelegate>(caller))
                base->setDelegate(delegate);
            else if (const auto callerBase = std::dynamic_pointer_cast<CorvaneCoinrailBaseViewController>(caller))
                base->setDelegate(callerBase->delegate());
        }
        if (const auto carrier = std::dynamic_pointer_cast<CorvaneCoinrailDismissBlockCarrier>(screen))
            carrier->setDismissBlock(bindBlock);
        commonPresentInNewStack(screen, caller);
    };
    showWithTitle(std::string("提示"),
                  std::string("为保障你的游戏数据安全，请尽快绑定一个澜庭帐号，以免因刷机等原因导致游戏数据丢失！"),
                  std::nullopt, {"下次再说", "马上绑定"},
                  commonByTitle({{"下次再说", std::move(cancelBlock)}, {"马上绑定", std::move(bind)}}));
}

std::string CorvaneCoinrailCommon::upSmsMessage(const std::string& message, const std::string& code) {
    ZUN_ASSERT_MAIN_THREAD();
    return "免费验证码短信已用完，请你用手机编辑短信" + message + "发送到" + code +
           "，即可获得验证码。\n短信费用由运营商收取，澜庭公司不额外收费。";
}

void CorvaneCoinrailCommon::promptForSendingMessage(const std::string& message, const std::string& code,
                                                    const std::shared_ptr<UIViewController>& from,
                                                    std::function<void()> success) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto composer = CorvaneCoinrailMessageManager::sharedManager();
    const std::string text = upSmsMessage(message, code);
    if (!composer->canSendMessage()) {
        showWithTitle(std::string("提示"), text, std::nullopt, {"确定"}, nullptr);
        return;
    }
    std::weak_ptr<UIViewController> weakFrom = from;
    showWithTitle(std::string("提示"), text, std::string("取消"), {"发送短信"},
                  commonByTitle({{"发送短信", [composer, message, code, weakFrom, success] {
                                      composer->sendMessage(message, code, weakFrom.lock(), success);
                                  }}}));
}

void CorvaneCoinrailCommon::promptForSendEmail(const std::string& email, long currentStatus, bool needMask,
                                               const std::shared_ptr<UIViewController>& from,
                                               std::function<void()> enterGame, Failure failure) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto model = CorvaneCoinrailLoginModel::sharedModel();
    const auto data = model->accountData();
    const std::string accountName = data->currentUsername.value_or("");
    std::weak_ptr<UIViewController> weakFrom = from;
    ZUNProgressHUD::showWithMaskType(ZUNProgressHUDMaskType::Clear);
    model->mobileAddSecuEmail(
        email, accountName, true,
        [data, accountName, email, needMask, currentStatus, weakFrom] {
            ZUNProgressHUD::dismiss();
            if (!data->bindEmails.is_object()) data->bindEmails = Json::object();
            data->bindEmails[accountName] = email;
            data->saveData();
            presentMobileVerifyEmailFromViewController(weakFrom.lock(), email, needMask, false, currentStatus);
        },
        [model, accountName, email, needMask, currentStatus, weakFrom, enterGame, failure](long code,
                                                                                           const std::string& message) {
            ZUNProgressHUD::dismiss();
            if (code != 423) {
                if (failure) failure(code, message);
                return;
            }
            auto verified = [model, accountName, email, needMask, currentStatus, weakFrom, failure] {
                ZUNProgressHUD::showWithMaskType(ZUNProgressHUDMaskType::Clear);
                model->mobileCheckIfBindEmail(
                    accountName, email,
                    [email, needMask, currentStatus, weakFrom](bool bound) {
                        ZUNProgressHUD::dismiss();
                        if (bound)
                            presentMobileEmailBindResultFromViewController(weakFrom.lock(), email, currentStatus);
                        else
                            presentMobileVerifyEmailFromViewController(weakFrom.lock(), email, needMask, true,
                                                                       currentStatus);
                    },
                    [failure](long checkCode, const std::string& checkMessage) {
                        ZUNProgressHUD::dismiss();
                        if (failure) failure(checkCode, checkMessage);
                    });
            };
            std::vector<std::string> buttons{"我已验证"};
            if (currentStatus == 1) buttons.emplace_back("进入游戏");
            showWithTitle(std::string("提示"),
                          std::string("密保邮件发送次数已超过本日限制，请到邮箱查收邮件或明日再尝试发送。"),
                          std::nullopt, buttons, commonByTitle({{"我已验证", verified}, {"进入游戏", enterGame}}));
        });
}

void CorvaneCoinrailCommon::showErrorMsgInProgressHUD(const std::string& message) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNProgressHUD::dismiss();
    ZUNProgressHUD::showWithMaskType(ZUNProgressHUDMaskType::Clear);
    ZUNProgressHUD::showErrorWithStatus(message);
}

void CorvaneCoinrailCommon::handleTokenInvalid() {
    ZUN_ASSERT_MAIN_THREAD();
    CorvaneCoinrailLoginModel::sharedModel()->logout();
    showWithTitle(std::string("提示"), std::string("你的帐号信息有更改，请重新登录帐号。\n谢谢！"), std::nullopt,
                  {"重新登录"}, commonByTitle({{"重新登录", commonLogoutAfterClosingDialog}}));
}

void CorvaneCoinrailCommon::promptForRetryAndLogin(std::function<void()> retry) {
    ZUN_ASSERT_MAIN_THREAD();
    showWithTitle(std::string("提示"), std::string("获取帐号信息状态失败，请重试或尝试重新登录。"), std::nullopt,
                  {"重试", "重新登录"},
                  commonByTitle({{"重试", std::move(retry)}, {"重新登录", commonLogoutAfterClosingDialog}}));
}

void CorvaneCoinrailCommon::promptErrorMessage(const std::string& message) {
    ZUN_ASSERT_MAIN_THREAD();
    showWithTitle(std::string("提示"), message, std::string("确定"), {}, nullptr);
}

void CorvaneCoinrailCommon::sendAuthCode(const std::shared_ptr<CorvaneCoinrailBaseViewController>& screen,
                                         const std::shared_ptr<CorvaneCoinrailPhoneCodeView>& row,
                                         const std::shared_ptr<UILabel>& errorLabel, const std::string& phoneNumber,
                                         bool routeErrors) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!screen || !row) return;
    row->startCounter();
    std::weak_ptr<CorvaneCoinrailBaseViewController> weakScreen = screen;
    std::weak_ptr<CorvaneCoinrailPhoneCodeView> weakRow = row;
    std::weak_ptr<UILabel> weakLabel = errorLabel;
    CorvaneCoinrailLoginModel::sharedModel()->mobileAccountRegisterWithPhoneNumber(
        phoneNumber,
        [weakScreen] {
            const auto strong = weakScreen.lock();
            if (!strong) return;
            strong->showErrorMsgInHUD("短信验证码已发送，请注意查收");
            CorvaneCoinrailLog::debug("send auth code succ");
        },
        [weakScreen, weakRow](const std::string& text, const std::string& number) {
            const auto strong = weakScreen.lock();
            if (!strong) return;
            if (const auto codeRow = weakRow.lock()) codeRow->disableCounter();
            promptForSendingMessage(text, number, strong, nullptr);
        },
        [weakScreen, weakRow, weakLabel, routeErrors](long code, const std::string& message) {
            const auto strong = weakScreen.lock();
            if (!strong) return;
            if (const auto codeRow = weakRow.lock()) {
                codeRow->disableCounter();
                codeRow->sendAuthLabel()->setText(std::string("重新获取"));
            }
            if (routeErrors && CorvaneCoinrailScheduler::sharedInstance()->handleErrorCodeFromServer(code, strong))
                return;
            strong->showErrorMessage(message, weakLabel.lock());
        });
}
