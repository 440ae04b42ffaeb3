#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/NSData.h"
#include "Platform/Foundation/NSObject.h"

// The app's keeper of the device's push token. The application delegate
// hands it every token the system delivers (setDeviceToken); the login
// manager calls registerOrDeleteBelfryDeviceTokenToAppServer after every
// login and logout, once the new current user is stored.
//
// On each token: a token different from the one kept from an earlier launch
// is deleted from the push server first; the new one is kept, registered with
// the push SDK and reported to the application server ("token" as lower-case
// hex, "time" in seconds since 1970, with the logged-in user's session if
// any). Every login change reports it again.
//
// The token is kept across launches in the keychain (service: the bundle
// identifier, account "BelfryManagerDeviceTokenKey", the bytes as hex text)
// and never removed, not at a logout either: it is the only record of the
// token the push server holds for this device, so that a later, different
// token can have the old one deleted there.
// Outcomes of the push SDK and the report are not waited for.
//
// One instance per process; main thread only.
class BelfryManager : public NSObject {
public:
    static constexpr const char* keychainAccount = "BelfryManagerDeviceTokenKey";

    static std::shared_ptr<BelfryManager> manager();

    void setDeviceToken(const NSData& deviceToken);
    void registerOrDeleteBelfryDeviceTokenToAppServer();

    // The token received in this run, and its hex text.
    const std::optional<NSData>& deviceToken() const { return deviceToken_; }
    const std::optional<std::string>& BelfryDeviceToken() const { return belfryDeviceToken_; }
    void setBelfryDeviceToken(std::optional<std::string> token) { belfryDeviceToken_ = std::move(token); }

    // The token kept in the keychain, or none (also for an unreadable item).
    static std::optional<NSData> storedDeviceToken();

private:
    void reportToAppServer();

    std::optional<NSData> deviceToken_;
    std::optional<std::string> belfryDeviceToken_;
};
