#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSObject.h"

// The user record the SDK hands to its host.
class CorvaneCoinrailUser : public NSObject {
public:
    std::optional<std::string> uid;
    std::optional<std::string> deviceId;
    std::optional<std::string> token;
    std::optional<std::string> extAccessToken;
    std::optional<std::string> passmereDeviceId;
    std::optional<std::string> userType;
    std::optional<std::string> username;
    std::optional<std::string> nickname;
    std::optional<std::string> avatar;

    // None when unset or the empty text.
    std::optional<std::string> originGuestUid() const;
    void setOriginGuestUid(std::optional<std::string> value) { originGuestUid_ = std::move(value); }

    // The record's text form. The token and the access token are shown only
    // as "(set)": the text is meant for logs.
    std::string description() const;

private:
    std::optional<std::string> originGuestUid_;
};

// Interfaces the host implements. Held weakly by the SDK.
class CorvaneCoinrailDelegate {
public:
    virtual ~CorvaneCoinrailDelegate() = default;
    virtual void userDidLogin(const std::shared_ptr<CorvaneCoinrailUser>& user) = 0;
    virtual void userDidLogout(const std::optional<std::string>& uid) = 0;
    virtual void userDialogDidFinish() = 0;
    virtual void guestUserDidBind(const std::shared_ptr<CorvaneCoinrailUser>& user) = 0;
    virtual void loginWithLumo() = 0;
    // Optional: 0 paid, 1 failed, 2 unknown, 3 wrong or no user.
    virtual void orderDidPay(unsigned long /*result*/) {}
};

class CorvaneCoinrailBackgroundLoginDelegate {
public:
    virtual ~CorvaneCoinrailBackgroundLoginDelegate() = default;
    virtual void userLoginSuccess(const Json& userInfo) = 0;
    virtual void userLoginFail(const std::string& message) = 0;
};

// Where the SDK finds the host's delegates: the manager sets them, every part
// of the SDK that reports reads them at the moment it reports (a delegate that
// has gone away receives nothing).
class CorvaneCoinrailHostDelegates {
public:
    static std::shared_ptr<CorvaneCoinrailDelegate> delegate();
    static void setDelegate(const std::shared_ptr<CorvaneCoinrailDelegate>& delegate);
    static std::shared_ptr<CorvaneCoinrailBackgroundLoginDelegate> backgroundLoginDelegate();
    static void setBackgroundLoginDelegate(const std::shared_ptr<CorvaneCoinrailBackgroundLoginDelegate>& delegate);
};
