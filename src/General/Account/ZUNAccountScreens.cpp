#include "General/Account/ZUNAccountScreens.h"

#include <nlohmann/json.hpp>

#include "General/Account/ZUNAboutViewController.h"
#include "General/Account/ZUNCaptchaViewController.h"
#include "General/Account/ZUNFeedbackViewController.h"
#include "General/Account/ZUNLoginFirstTimeSettingViewController.h"
#include "General/Account/ZUNLoginForgetPasswordViewController.h"
#include "General/Account/ZUNMySpaceAccountSettingsTableViewController.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Push/BelfryManager.h"
#include "General/Controls/ZUNProgressHUD+ZUNShowInfo.h"
#include "General/Router/ZUNEntryHandler.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/Web/WebPage/ZUNWebPageScreens.h"
#include "Support/HUD/ZUNProgressHUD.h"

void ZUNAccountScreens::registerScreens() {
    ZUNScreenRegistry::registerScreen("ZUNMySpaceAccountSettingsTableViewController", [](const Json& arguments) {
        const bool plain = arguments.is_object() && arguments.value("style", std::string()) == "plain";
        return std::make_shared<ZUNMySpaceAccountSettingsTableViewController>(plain ? UITableViewStylePlain
                                                                                    : UITableViewStyleGrouped);
    });
    ZUNScreenRegistry::registerScreen("ZUNFeedbackViewController",
                                      [](const Json&) { return std::make_shared<ZUNFeedbackViewController>(); });
    ZUNScreenRegistry::registerScreen("ZUNAboutViewController",
                                      [](const Json&) { return std::make_shared<ZUNAboutViewController>(); });
    ZUNScreenRegistry::registerScreen("ZUNLoginForgetPasswordViewController", [](const Json&) {
        return std::make_shared<ZUNLoginForgetPasswordViewController>();
    });
    ZUNScreenRegistry::registerScreen("ZUNCaptchaViewController", [](const Json& arguments) {
        auto page = ZUNWebViewController::make<ZUNCaptchaViewController>();
        ZUNWebPageScreens::configure(page, arguments, false);
        return std::static_pointer_cast<UIViewController>(page);
    });
}

void ZUNAccountScreens::installLoginFlowServices() {
    ZUNLoginManager::manager()->setFlowServices(std::make_shared<ZUNAccountLoginFlowServices>());
}

std::shared_ptr<UIViewController> ZUNAccountLoginFlowServices::firstTimeLoginController(
    const std::shared_ptr<ZUNLoginUser>& user, const std::shared_ptr<ZUNUserInfoModel>& model,
    FinishBlock finishBlock) {
    auto screen = std::make_shared<ZUNLoginFirstTimeSettingViewController>();
    screen->user = user;
    screen->userInfo = model;
    screen->finishBlock = std::move(finishBlock);
    return screen;
}

std::shared_ptr<UIViewController> ZUNAccountLoginFlowServices::captchaController(const Json& entry) {
    if (ZUNEntryHandler::typeOfEntry(entry).value_or("") != "captcha") return nullptr;
    const auto address = entry.find("webview_uri");
    if (address == entry.end() || !address->is_string() || address->get<std::string>().empty()) return nullptr;
    auto page = ZUNEntryHandler::handler()->webPageController("ZUNCaptchaViewController", entry);
    if (!page) {
        ZUNLoginFlowServices::logNotAvailable("the captcha page");
        return nullptr;
    }
    return page;  // titled "验证码" whatever the entry's title
}

bool ZUNAccountLoginFlowServices::checkAndShowNetworkFailure() {
    return zun_checkAndShowNetworkFailure();
}

void ZUNAccountLoginFlowServices::showErrorMessage(const std::string& message) {
    ZUNProgressHUD::showErrorWithStatus(message);
}

void ZUNAccountLoginFlowServices::reportPushToken() {
    BelfryManager::manager()->registerOrDeleteBelfryDeviceTokenToAppServer();
}
