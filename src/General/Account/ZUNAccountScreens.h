#pragma once

#include "General/Base/UserInfo/ZUNUserInfoLoginFlowServices.h"

// The account screens as the rest of the app reaches them.
class ZUNAccountScreens {
public:
    // Registers the routed screens with ZUNScreenRegistry:
    // "ZUNMySpaceAccountSettingsTableViewController" (arguments {"style":
    // "grouped"} or none), "ZUNFeedbackViewController" and
    // "ZUNAboutViewController". At start-up, before the first screen.
    static void registerScreens();
    // Installs the login flow's services with the first-time settings screen
    // and the HUD's error messages (in place of ZUNUserInfoLoginFlowServices).
    // Main thread, once at start-up.
    static void installLoginFlowServices();
};

// The login flow's services with the account screens in place.
class ZUNAccountLoginFlowServices : public ZUNUserInfoLoginFlowServices {
public:
    std::shared_ptr<UIViewController> firstTimeLoginController(const std::shared_ptr<ZUNLoginUser>& user,
                                                               const std::shared_ptr<ZUNUserInfoModel>& model,
                                                               FinishBlock finishBlock) override;
    // The captcha page of an entry of type "captcha" with a "webview_uri":
    // the registered "ZUNCaptchaViewController" made as the entry router
    // makes web pages; null (not available) while none is registered. No
    // other page stands in for it: only a captcha page posts the verified
    // profile as itself.
    std::shared_ptr<UIViewController> captchaController(const Json& entry) override;
    bool checkAndShowNetworkFailure() override;
    void showErrorMessage(const std::string& message) override;
    // The push-token keeper reports the token with the new session's
    // credentials (and forgets it on the device after a logout).
    void reportPushToken() override;
};
