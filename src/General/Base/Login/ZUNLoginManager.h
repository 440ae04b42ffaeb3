#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSObject.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailUser.h"

class CorvaneCoinrailManager;
class HTTPRequestOperation;
class NSNotification;
class UIViewController;
class ZUNLoginEventListenObject;
class ZUNLoginFlowServices;
class ZUNLoginUser;
class ZUNUserInfoModel;

// The one owner of the app's login session.
//
// It configures the login SDK once, opens the SDK's login when a screen needs
// a user, takes the SDK's login reports, asks the application server for the
// new user's profile (through the flow services, see ZUNLoginFlowServices.h),
// sends a first-time user through the first-time settings screen or a captcha
// page, announces the finished login, keeps the current user in the keychain
// (so a login survives a restart) and tells its listeners of every change of
// the login user.
//
// Threads: hasLogin, currentUser and setCurrentUser are safe from any thread
// (the request pipeline reads them on its workers). Everything else is main
// thread only, checked in debug builds. Listener blocks run on the main queue
// in a later turn than the change, all of one change in one turn, in
// registration order.
class ZUNLoginManager : public NSObject, public CorvaneCoinrailDelegate, public CorvaneCoinrailBackgroundLoginDelegate {
public:
    using LoginUserBlock =
        std::function<void(const std::shared_ptr<ZUNLoginUser>& oldUser, const std::shared_ptr<ZUNLoginUser>& newUser)>;
    using CancelBlock = std::function<void()>;
    using FinishBlock = std::function<void()>;
    using UserInfoBlock = std::function<void(const std::shared_ptr<ZUNUserInfoModel>& userInfo)>;
    using CaptchaBlock = std::function<void(const Json& entry)>;
    using FailureBlock =
        std::function<void(const std::shared_ptr<HTTPRequestOperation>& operation, const std::string& message)>;
    using TicketSuccess = std::function<void(const std::optional<std::string>& ticket)>;
    using TicketFailure = std::function<void(long code, const std::string& message)>;

    // Posted when a login has produced the profile (user info: the profile's
    // JSON dictionary under kUserInfoKey and, when known, the account name
    // under kPassmereKey), and at logout (no user info).
    static constexpr const char* kUserInfoHasGetFromLoginNotification = "ZUNUserInfoHasGetFromLoginNotification";
    static constexpr const char* kUserInfoKey = "ZUNUserInfoHasGetFromLoginNotificationUserInfoKey";
    static constexpr const char* kPassmereKey = "ZUNUserInfoHasGetFromLoginNotificationPassmereKey";
    // Posted by a captcha page (the notification's object) with the verified
    // profile's JSON dictionary as user info.
    static constexpr const char* kCaptchaNotification = "ZUNCaptchaNotification";
    // The login SDK's game id of this app.
    static constexpr const char* kCoinrailGameId = "zunzonecommunity-g-zn";
    // Messages of the flow.
    static constexpr const char* kLoginFailedMessage = "登录失败，请稍候再试";

    ZUNLoginManager();
    ~ZUNLoginManager() override;

    // The one login manager of the process, created once (thread-safely):
    // it reads the last login from the keychain, sets up the login SDK with
    // itself as both delegates and observes the captcha notification.
    static std::shared_ptr<ZUNLoginManager> manager();

    // --- Session state (any thread) ---
    bool hasLogin() const;
    std::shared_ptr<ZUNLoginUser> currentUser() const;
    // Sets (or with null, clears) the current user without storing or
    // announcing anything. The flows below use loginDidFinishWithUser.
    void setCurrentUser(std::shared_ptr<ZUNLoginUser> user);

    // --- Everything below: main thread only ---
    // True from the presentation of the login until that login completed or
    // the dialog closed without one.
    bool isInLoginView() const { return isInLoginView_; }
    std::shared_ptr<CorvaneCoinrailManager> coinrailManager() const { return coinrailManager_; }
    // The registered listeners, dead ones included until the next delivery.
    const std::vector<std::shared_ptr<ZUNLoginEventListenObject>>& eventListenObjectArray() const {
        return eventListenObjectArray_;
    }
    std::shared_ptr<UIViewController> viewController() const { return viewController_.lock(); }
    // The blocks of the pending presentation (null when none is pending).
    LoginUserBlock success() const;
    CancelBlock cancelBlock() const;

    // The flow's services (never null: a default that answers "not available").
    std::shared_ptr<ZUNLoginFlowServices> flowServices() const { return flowServices_; }
    void setFlowServices(std::shared_ptr<ZUNLoginFlowServices> services);

    // Opens the SDK's login from the view controller. success runs with
    // (current user, new user) once, for the login completed from this
    // presentation only; cancel runs when the dialog closes without a login
    // or cannot be opened. The hint is accepted and not used.
    void presentLoginPopUpViewControllerFromViewController(const std::shared_ptr<UIViewController>& from,
                                                           LoginUserBlock success, CancelBlock cancel);
    void presentLoginPopUpViewControllerWithHintInfo(const std::optional<std::string>& hint,
                                                     const std::shared_ptr<UIViewController>& from,
                                                     LoginUserBlock success, CancelBlock cancel);
    // Runs block at once when logged in; otherwise presents the login and runs
    // it after a login completed from that presentation.
    void checkLoginBeforeExecuteBlock(std::function<void()> block, const std::shared_ptr<UIViewController>& from);

    // Appends a listener; it ends when its target is freed. The same target
    // registered twice gives two listeners.
    void addLoginUserDidChangeForTarget(const std::shared_ptr<NSObject>& target, LoginUserBlock actionBlock);

    // Makes the user (or null) the current user, stores or clears its
    // keychain copy and announces the change. A user equal to the current
    // one is stored again but not announced: each change is announced once.
    void loginDidFinishWithUser(const std::shared_ptr<ZUNLoginUser>& user);
    // Logs out in the SDK, posts the logout notification and announces the
    // change to null.
    void logout();
    // Logs out in the SDK and forgets the current user, its keychain copy and
    // its cached profile without telling anyone.
    void clear();

    // A login ticket of the current user for web pages. Failure codes: 1 the
    // session is no longer valid (the manager has logged out before the
    // block runs), 2 network failure, 3 any other failure.
    void getUserTicketSuccess(TicketSuccess success, TicketFailure failure);

    // --- The login flow ---
    // The profile decision for the user: GET "/shortcut/user-info/" and, by
    // the answer's "status": "ok" → firstTime or notFirstTime with the
    // profile ("inform" chooses); "need captcha verification" → needCaptcha
    // with the answer's "entry"; any other status → failure with the answer's
    // "message"; a transport failure → failure with kLoginFailedMessage. A
    // null block is skipped. Blocks run on the main queue.
    void openFirstTimeLoginControllerIfNeededForUser(const std::shared_ptr<ZUNLoginUser>& user, bool isFromRegist,
                                                     UserInfoBlock firstTimeLoginBlock,
                                                     UserInfoBlock notFirstTimeLoginBlock,
                                                     CaptchaBlock needCaptchaBlock, FailureBlock failure);
    void openFirstTimeLoginControllerWithUserInfo(const std::shared_ptr<ZUNUserInfoModel>& userInfo);
    void openFirstTimeLoginControllerWithUser(const std::shared_ptr<ZUNLoginUser>& user,
                                              const std::shared_ptr<ZUNUserInfoModel>& userInfo,
                                              FinishBlock finishBlock);
    void postLoginNotificationAndInvokeFinishBlockWithUserInfo(const std::shared_ptr<ZUNUserInfoModel>& userInfo);
    // A block that records the login, runs the success block of the
    // presentation the login came from and refreshes the profile; it does
    // its work on the first run only.
    FinishBlock getFinishBlockWithLoginUser(const std::shared_ptr<ZUNLoginUser>& user);
    void openCaptchaViewControllerWithEntry(const Json& entry);
    // Continues a login from a verified captcha; only the captcha page this
    // manager opened, while it is pending, is heard.
    void captchaNotification(const NSNotification& notification);

    // --- CorvaneCoinrailDelegate ---
    void userDidLogin(const std::shared_ptr<CorvaneCoinrailUser>& user) override;
    void userDidLogout(const std::optional<std::string>& uid) override;
    // The SDK's dialog closed: when no login follows in this turn, the
    // pending presentation was cancelled.
    void userDialogDidFinish() override;
    void guestUserDidBind(const std::shared_ptr<CorvaneCoinrailUser>& user) override;
    void loginWithLumo() override;

    // --- CorvaneCoinrailBackgroundLoginDelegate ---
    void userLoginSuccess(const Json& userInfo) override;
    void userLoginFail(const std::string& message) override;

private:
    // A presentation of the login and the blocks it was given.
    struct Presentation {
        std::uint64_t serial = 0;
        LoginUserBlock success;
        CancelBlock cancel;
    };
    // A login in progress: its user and the success block of the presentation
    // it came from (none for a login nobody here presented).
    struct LoginAttempt {
        std::shared_ptr<ZUNLoginUser> user;
        LoginUserBlock success;
    };

    void setupCoinrailManager();
    void beginLoginAttempt(const std::shared_ptr<ZUNLoginUser>& user);
    // The user of the login in progress (the current user when none is).
    std::shared_ptr<ZUNLoginUser> loginFlowUser() const;
    void runProfileDecision(const std::shared_ptr<ZUNLoginUser>& user, bool isFromRegist, bool checkNetwork);
    void returnToPresentingScreen();
    void endPresentation(bool cancelled);
    void announceChange(const std::shared_ptr<ZUNLoginUser>& oldUser, const std::shared_ptr<ZUNLoginUser>& newUser);

    mutable std::mutex mutex_;
    std::shared_ptr<ZUNLoginUser> currentUser_;

    std::vector<std::shared_ptr<ZUNLoginEventListenObject>> eventListenObjectArray_;
    std::shared_ptr<CorvaneCoinrailManager> coinrailManager_;
    std::shared_ptr<ZUNLoginFlowServices> flowServices_;
    std::weak_ptr<UIViewController> viewController_;
    bool isInLoginView_ = false;
    std::optional<Presentation> presentation_;
    std::uint64_t presentationSerial_ = 0;
    std::uint64_t loginSerial_ = 0;
    std::optional<LoginAttempt> attempt_;
    // The captcha page opened for the login in progress, while it is pending.
    std::weak_ptr<UIViewController> captchaPage_;
    bool captchaPending_ = false;
};
