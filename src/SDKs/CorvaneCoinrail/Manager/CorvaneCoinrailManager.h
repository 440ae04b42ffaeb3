#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSObject.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailUser.h"
#include "SDKs/CorvaneCoinrail/Manager/CorvaneCoinrailViewControllerRouter.h"

class CorvaneCoinrailFriend;
class CorvaneCoinrailThemeConfig;
class UIViewController;

// The one object through which a host uses the login SDK: set-up (game id,
// environment, login options, theme, debug flag, payment, delegates) and the
// operations that open the SDK's dialogs, start logins without a dialog,
// hand out tickets and route URLs from other apps.
//
// Main thread only; callbacks arrive on the main thread; a callback that is
// not given is not called. Delegates are held weakly. Operations that open a
// screen report what happened (CorvaneCoinrailRouteResult) to an optional
// `opened` callback: a screen whose class is not registered is NotAvailable,
// never a silent success.
class CorvaneCoinrailManager : public NSObject {
public:
    using Opened = std::function<void(CorvaneCoinrailRouteResult)>;
    using UserSuccess = std::function<void(const std::shared_ptr<CorvaneCoinrailUser>&)>;
    using MessageFailure = std::function<void(const std::string&)>;
    using CodeFailure = std::function<void(long, const std::string&)>;

    static std::shared_ptr<CorvaneCoinrailManager> sharedManagerWithGameId(const std::string& gameId);

    void setEnvironment(const std::string& environment);
    void setLoginOption(long option);
    static void setDebugMode(bool enabled);
    void initServerHost();
    void enablePay();
    void setThemeConfig(const std::shared_ptr<CorvaneCoinrailThemeConfig>& theme);
    std::shared_ptr<CorvaneCoinrailDelegate> delegate() const;
    void setDelegate(const std::shared_ptr<CorvaneCoinrailDelegate>& delegate);
    std::shared_ptr<CorvaneCoinrailBackgroundLoginDelegate> backgroundLoginDelegate() const;
    void setBackgroundLoginDelegate(const std::shared_ptr<CorvaneCoinrailBackgroundLoginDelegate>& delegate);
    bool didUpdateConfig() const { return didUpdateConfig_.load(); }
    void setDidUpdateConfig(bool value) { didUpdateConfig_.store(value); }

    std::shared_ptr<CorvaneCoinrailUser> getCurrentLoginUser() const;
    void logoutCurrentUser();
    void authenticateUserFromViewController(const std::shared_ptr<UIViewController>& from, Opened opened = nullptr);
    void authenticateUserFromViewControllerIntern(const std::shared_ptr<UIViewController>& from,
                                                  Opened opened = nullptr);
    void presentUserManagementDialogFromViewController(const std::shared_ptr<UIViewController>& from,
                                                       Opened opened = nullptr);
    void presentUserManagementDialogFromViewControllerIntern(const std::shared_ptr<UIViewController>& from,
                                                             Opened opened = nullptr);
    bool presentBindGuestUserFromViewController(const std::shared_ptr<UIViewController>& from);
    void backgroundLogin(const std::string& username, const std::string& password, UserSuccess success,
                         MessageFailure failure);
    void sinaWeiboLoginSuccess(std::function<void(const std::shared_ptr<UIViewController>&)> success,
                               MessageFailure failure);
    void thirdpartyLoginWithChannelId(const std::optional<std::string>& channelId,
                                      const std::optional<std::string>& uid,
                                      const std::optional<std::string>& displayName, UserSuccess success,
                                      MessageFailure failure);
    void corvanePassportRegisterSuccess(std::function<void(const std::shared_ptr<UIViewController>&)> success,
                                        MessageFailure failure);
    bool hasNotification() const;
    // Pays a game order (only with payment enabled): the payer must be the
    // logged-in user named by uid, else the delegate hears orderDidPay(3).
    // The order is fetched (failure: orderDidPay(1)), then the pay-channel
    // screen is presented over `from` (the SDK's root view controller from
    // then on); the payment's end reaches the delegate from the screens. A
    // pay-channel screen not registered is orderDidPay(1). `price` is not
    // used: the server's order says what is paid.
    void payOrder(const std::string& orderId, const std::string& uid, const std::string& gameName,
                  const std::string& goodsName, const std::string& price,
                  const std::shared_ptr<UIViewController>& from);
    static bool handleOpenURL(const std::string& url);
    void enableSinaWeiboSSOWithAppkey(const std::string& appKey, const std::string& redirectURI);
    void getCurrentUserWeiboInfo(std::function<void(const std::shared_ptr<CorvaneCoinrailFriend>&)> success,
                                 CodeFailure failure);
    void getCurrentUserFriendList(
        std::function<void(const std::vector<std::shared_ptr<CorvaneCoinrailFriend>>&)> success, CodeFailure failure);
    void getUserTicket(std::function<void(const std::optional<std::string>&)> success, CodeFailure failure);
    std::optional<std::string> getRecommendedNickname() const;
    void refreshCurrentUserInfo(UserSuccess success, MessageFailure failure);
    void loginWithGameId(const std::optional<std::string>& gameId, const std::optional<std::string>& uid,
                         const std::optional<std::string>& deviceId, const std::optional<std::string>& token,
                         UserSuccess succ, CodeFailure failure);

private:
    void fetchConfigThen(const std::shared_ptr<UIViewController>& from, bool userManagement, Opened opened);
    void webLoginPage(const std::optional<std::string>& url, const std::string& urlType,
                      std::function<void(const std::shared_ptr<UIViewController>&)> success, MessageFailure failure);
    std::atomic<bool> didUpdateConfig_{false};
};
