#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/Json.h"
#include "SDKs/CorvaneCoinrail/Manager/CorvaneCoinrailViewControllerRouter.h"

class CorvaneCoinrailBaseViewController;
class CorvaneCoinrailPhoneCodeView;
class UILabel;
class UIViewController;

// What the guest-binding screen takes from the reminder that opens it: the
// action to run when it closes after a bind.
class CorvaneCoinrailDismissBlockCarrier {
public:
    virtual ~CorvaneCoinrailDismissBlockCarrier() = default;
    virtual void setDismissBlock(std::function<void()> block) = 0;
};

// Opens the screens of the mobile-account flows with their nib ("-lan" in
// landscape) and flow status, and shows the prompts several screens share.
// Screens come from the SDK's screen registry: a screen whose class is not
// registered is NotAvailable (logged), never a silent success.
//
// Ways of showing: push (not animated, onto the caller's navigation
// controller; Refused without one); push or modal (pushed when the caller is
// an SDK screen, else the root of a new SDK stack presented from the
// caller); modal (the root of a new SDK stack presented from the caller's
// navigation controller, or the caller itself outside one). A screen made
// the root of a new stack gets route type 1, so its dismiss closes the
// dialog. New stacks hide their bar and are presented over the current
// context, not animated.
//
// Main thread only.
class CorvaneCoinrailCommon {
public:
    CorvaneCoinrailCommon() = delete;
    using Result = CorvaneCoinrailRouteResult;
    using Failure = std::function<void(long code, const std::string& message)>;

    static Result presentMobileInputMobileNumberFromViewController(
        const std::shared_ptr<UIViewController>& from, bool inPushWay,
        const std::optional<std::string>& currentPhoneNumber);
    static Result presentMobileRegisterFromViewController(const std::shared_ptr<UIViewController>& from);
    static Result presentMobileBindGuideFromViewController(const std::shared_ptr<UIViewController>& from,
                                                           long currentStatus);
    static Result presentMobileLoginFromViewController(const std::shared_ptr<UIViewController>& from);
    static Result presentMobileSetPasswordFromViewController(const std::shared_ptr<UIViewController>& from,
                                                             long currentStatus);
    static Result presentMobileSetPasswordFromViewControllerInModal(const std::shared_ptr<UIViewController>& from,
                                                                    long currentStatus);
    static Result presentMobileVerifyEmailFromViewController(const std::shared_ptr<UIViewController>& from,
                                                             const std::string& email, bool needMask, bool verifyFail,
                                                             long currentStatus);
    static Result presentMobileBindEmailFromViewController(const std::shared_ptr<UIViewController>& from,
                                                           long currentStatus);
    static Result presentMobileBindEmailFromViewControllerInModal(const std::shared_ptr<UIViewController>& from,
                                                                  long currentStatus);
    static Result presentMobileEmailBindResultFromViewController(const std::shared_ptr<UIViewController>& from,
                                                                 const std::string& email, long currentStatus);
    static Result presentMobileAccountThawFromViewController(const std::shared_ptr<UIViewController>& from,
                                                             bool accountLocked, long currentStatus);
    static Result presentMobileAuthSmsFromViewController(const std::shared_ptr<UIViewController>& from,
                                                         long currentStatus);

    // The guest-binding reminder: "下次再说" runs the cancel block, "马上绑定"
    // opens the guest-binding screen as the root of a new SDK stack.
    static void guideForGuestLoginFromViewController(const std::shared_ptr<UIViewController>& from,
                                                     std::function<void()> bindBlock,
                                                     std::function<void()> cancelBlock);
    // The paid up-SMS offer: "发送短信" hands over to the composer; on a device
    // that cannot send texts it only informs ("确定").
    static void promptForSendingMessage(const std::string& message, const std::string& code,
                                        const std::shared_ptr<UIViewController>& from, std::function<void()> success);
    // Sends the security e-mail for the current account and goes on to its
    // verification; the daily limit (423) asks whether the player already
    // verified (and offers "进入游戏" in the flow after a login, status 1).
    static void promptForSendEmail(const std::string& email, long currentStatus, bool needMask,
                                   const std::shared_ptr<UIViewController>& from, std::function<void()> enterGame,
                                   Failure failure);
    static void showErrorMsgInProgressHUD(const std::string& message);
    // Logs out at once, then asks the player to log in again.
    static void handleTokenInvalid();
    static void promptForRetryAndLogin(std::function<void()> retry);
    static void promptErrorMessage(const std::string& message);

    // Asks the login server to text a code to the number, for a screen with
    // the SMS code row, whose countdown starts at once. Sent: the HUD says so.
    // The server asks for an up-SMS instead: the countdown stops and the
    // up-SMS offer opens. Failed: the countdown stops and the send label reads
    // "重新获取" (the code can be asked for again either way); with
    // routeErrors the scheduler takes its error codes first (a screen it
    // opens takes over), otherwise, or for what it declines, the message
    // shows on the screen. The screen and its row are held weakly.
    static void sendAuthCode(const std::shared_ptr<CorvaneCoinrailBaseViewController>& screen,
                             const std::shared_ptr<CorvaneCoinrailPhoneCodeView>& row,
                             const std::shared_ptr<UILabel>& errorLabel, const std::string& phoneNumber,
                             bool routeErrors);

    // The message of the up-SMS offer.
    static std::string upSmsMessage(const std::string& message, const std::string& code);
};
