#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSData.h"
#include "Platform/Foundation/NSObject.h"

// Failure codes of the push SDK's callbacks (besides an HTTP status or the
// server's non-zero "code").
enum : long {
    BelfryErrorNoResponse = 1000,       // the request failed without an HTTP response
    BelfryErrorNotInitialised = 1001,   // no app id or no ticket
    BelfryErrorNoDeviceToken = 1002,    // no token was passed
    BelfryErrorNoStoredToken = 1003,    // no token is stored
    BelfryErrorBadReplyOrAlias = 1004,  // the reply is not a JSON object, or the alias is missing or empty
    BelfryErrorReplyWithoutCode = 9,    // the reply object has no usable "code", or the answer is not HTTP
};

// The push SDK's face: registers the device's push token with the push
// server under the app's id and attaches an alias to it.
//
// Checks before any request (not initialised, no token, no stored token, no
// alias) call the failure callback before the method returns; request
// outcomes arrive later on the main queue. Callers pass both callbacks.
// The last registered token is kept in the user defaults
// ("CORVANE_BELFRY_DEVICE_TOKEN", the raw bytes) across launches.
//
// Main thread only.
class Belfry : public NSObject {
public:
    using Success = std::function<void()>;
    using Failure = std::function<void(long code)>;
    static constexpr const char* storedTokenKey = "CORVANE_BELFRY_DEVICE_TOKEN";

    static std::string version() { return "1.0.5"; }
    // Stores the id and the ticket (no check) and reads the push environment
    // from the embedded provisioning profile: "development" selects the
    // development environment, anything else (no profile included) production.
    static void initWithAppId(const std::string& appId, const std::string& ticket);
    // Asks the system for user notifications of these types (badge 1, sound 2,
    // alert 4) and for remote notifications; the token reaches the
    // application delegate.
    static void registerForRemoteNotificationTypes(unsigned long types);
    static void registerDeviceToken(const std::optional<NSData>& token, Success success, Failure failure);
    static void deleteDeviceToken(const std::optional<NSData>& token, Success success, Failure failure);
    static void setAlias(const std::optional<std::string>& alias, Success success, Failure failure);
    static void deleteAliasWithSuccess(Success success, Failure failure);
    static std::string serializeDeviceToken(const NSData& token);

    static std::shared_ptr<Belfry> sharedInstance();
    // The profile's property list (cached after the first good read), or null.
    Json getMobileProvision();
    bool hasInit() const;
    std::optional<NSData> getDeviceToken() const;

private:
    Json provision_;
};
