#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSObject.h"

class CorvaneCoinrailAccountData;
class CorvaneCoinrailLoginModel;
class CorvaneCoinrailConfig;
class UIViewController;

// Coordinates what happens between the SDK's screens: finishes a login that
// waited for a guide, shows the welcome message, turns the account error
// codes into prompts with their next step, opens the verification or binding
// guide of a mobile account, and carries values between the mobile screens.
//
// The host's delegate is read from the manager at the moment it is needed
// (never kept): a delegate set later, or gone, is honoured.
// Main thread only.
class CorvaneCoinrailScheduler : public NSObject {
public:
    static constexpr const char* kDialogDismissNotification = "DialogDismiss";
    // Posted (name only) when the security e-mail flow that a recharge
    // started (status 3) has ended: the user centre opens the recharge.
    static constexpr const char* kBeginRechargeNotification = "BeginRecharge";

    static std::shared_ptr<CorvaneCoinrailScheduler> sharedInstance();
    void commonInit();

    std::shared_ptr<CorvaneCoinrailAccountData> accountData();
    std::optional<std::string> currentOperatingPhoneNumber();
    void setCurrentOperatingPhoneNumber(std::optional<std::string> phone) {
        currentOperatingPhoneNumber_ = std::move(phone);
    }

    // The welcome text for the current login ("%@,欢迎进入游戏！"); none without a name.
    std::optional<std::string> welcomeMessage(const std::string& userType);
    void showWelcome();
    void resetBaseViewController();
    void handleNotification();
    void clearTokenForCurrentUser();
    bool handleErrorCodeFromServer(long code, const std::shared_ptr<UIViewController>& from);
    bool presentGuideFromViewController(const std::shared_ptr<UIViewController>& from);
    void loginGame();

    // The SDK's welcome HUD (its screens' part) registers here; it shows the
    // text for the given seconds and answers false when the app is not active.
    using WelcomePresenter = std::function<bool(const std::string& text, double seconds)>;
    static void setWelcomePresenter(WelcomePresenter presenter);

    std::shared_ptr<CorvaneCoinrailLoginModel> loginModel;
    std::shared_ptr<CorvaneCoinrailConfig> config;
    long actionAfterDialogDismiss = 0;
    long bindResultStatus = 0;
    std::weak_ptr<UIViewController> baseViewController;
    bool needShowWelcome = false;

private:
    void showWelcomeText(const std::string& text);
    std::shared_ptr<CorvaneCoinrailAccountData> accountData_;
    std::optional<std::string> currentOperatingPhoneNumber_;
};

// The account system's security centre for mobile accounts.
class CorvaneCoinrailMobileSecurityCenter {
public:
    static void getUrlStringForEntry(const std::optional<std::string>& module, bool isLogin,
                                     std::function<void(const std::string&)> success,
                                     std::function<void(long, const std::string&)> failure);
    // Opens the security web page (the SDK screens' part): NotAvailable until it is registered.
    static bool gotoMobileSecurityWeb(const std::string& url, const std::shared_ptr<UIViewController>& from);
};
