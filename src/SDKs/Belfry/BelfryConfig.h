#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/NSObject.h"

// The push SDK's settings: the app id and ticket the app initialised it with,
// and whether the app is signed for the production push environment.
//
// The push server's address and the app's id and ticket are settings of the
// bundle configuration ("configuration.plist", dictionary "Belfry":
// "ServerURL", "AppId", "Ticket"); the app passes the last two to
// Belfry::initWithAppId. The server URL must be https, or plain http to the
// loopback host; the requests go to "<ServerURL>/sdk/v1/…". The ticket is a
// credential: it is never logged.
//
// One instance per process; main thread only.
class BelfryConfig : public NSObject {
public:
    static std::shared_ptr<BelfryConfig> sharedInstance();

    std::optional<std::string> appId;
    std::optional<std::string> ticket;
    bool apsForProduction = false;

    // The configured values ("" when absent).
    static std::string configuredServerURL();
    static std::string configuredAppId();
    static std::string configuredTicket();
};
