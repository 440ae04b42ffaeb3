#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSError.h"

class HTTPRequestOperation;
class UIViewController;
class ZUNLoginUser;
class ZUNUserInfoModel;

// What the login manager's flow needs of the layers above the request
// pipeline: the profile request and record, the profile manager, the account
// screens, the progress HUD and the push-token report. The login state sits
// below the request pipeline (which reads it), so these arrive through this
// interface: the account layer installs its implementation with
// ZUNLoginManager::setFlowServices at start-up.
//
// Every operation here has a default that reports "not available" (a failure
// or a null screen, and a line on stderr): a part that is not installed or not
// built never looks like a success. Called on the main thread only.
class ZUNLoginFlowServices {
public:
    using Answered = std::function<void(const std::shared_ptr<HTTPRequestOperation>& operation, const Json& answer)>;
    using Failed = std::function<void(const std::shared_ptr<HTTPRequestOperation>& operation, const NSErrorPtr& error)>;
    using FinishBlock = std::function<void()>;

    static constexpr const char* kNotAvailableErrorDomain = "ZUNLoginFlowNotAvailable";

    virtual ~ZUNLoginFlowServices();

    // GET "/shortcut/user-info/" with the user's credentials (and the header
    // "Just-Registered" when justRegistered), whether or not the user is the
    // current one. Exactly one block runs, on the main queue: answered with
    // any JSON answer, failed on a transport failure.
    virtual void requestUserInfo(const std::shared_ptr<ZUNLoginUser>& user, bool justRegistered, Answered answered,
                                 Failed failed);
    // The profile record of a JSON dictionary; null when it cannot be mapped.
    virtual std::shared_ptr<ZUNUserInfoModel> userInfoModelFromJSON(const Json& dictionary);
    virtual bool shouldOpenFirstTimeLogin(const ZUNUserInfoModel& model);
    // The record's JSON dictionary, as a notification carries it.
    virtual Json JSONFromUserInfoModel(const ZUNUserInfoModel& model);
    // Asks the profile manager for a fresh profile.
    virtual void refreshUserInfo();
    // Drops the profile cached for the account (its session has ended).
    virtual void removeCachedUserInfo(const std::string& account);

    // The first-time settings screen for the user and the profile; it posts
    // the login notification itself and then runs finishBlock once. Null when
    // the screen is not available.
    virtual std::shared_ptr<UIViewController> firstTimeLoginController(const std::shared_ptr<ZUNLoginUser>& user,
                                                                       const std::shared_ptr<ZUNUserInfoModel>& model,
                                                                       FinishBlock finishBlock);
    // The captcha page of an entry of type "captcha"; the page posts the
    // captcha notification with itself as the object. Null when no page can
    // be built for the entry or pages are not available.
    virtual std::shared_ptr<UIViewController> captchaController(const Json& entry);

    // The HUD's network check: shows the no-network message and answers true
    // when the network is unreachable.
    virtual bool checkAndShowNetworkFailure();
    // Shows a message in the HUD's error style.
    virtual void showErrorMessage(const std::string& message);
    // Reports the push token to the application server again (with or
    // without the session's credentials, whichever the session now is).
    virtual void reportPushToken();

    // The error of a default answer.
    static NSErrorPtr notAvailableError(const std::string& what);
    // The stderr line of a default answer.
    static void logNotAvailable(const std::string& what);
};
