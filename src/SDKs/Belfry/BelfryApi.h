#pragma once
#include <optional>
#include <string>

#include "Platform/Foundation/NSData.h"
#include "SDKs/Belfry/Belfry.h"

// The push server's four requests on a device token, all under
// "device/<app id>/<token as hex>", each with the ticket in "X-Belfry-Ticket"
// and the SDK version as "v":
//   register:      POST   device/<id>/<hex>/2/<prod|dev>   body v=1.0.5
//   delete:        DELETE device/<id>/<hex>?v=1.0.5        body v=1.0.5
//   set alias:     POST   device/<id>/<hex>/alias          body alias=…&v=1.0.5
//   delete alias:  DELETE device/<id>/<hex>/alias?v=1.0.5  body v=1.0.5
// A missing token fails with 1002 (and, for the alias, a missing or empty
// alias with 1004) before anything is sent. The app id and the ticket travel
// as the app gave them; Belfry has made sure they are there.
class BelfryApi {
public:
    BelfryApi() = delete;
    static void registerWithDeviceToken(const std::optional<NSData>& token, Belfry::Success success,
                                        Belfry::Failure failure);
    static void deleteWithDeviceToken(const std::optional<NSData>& token, Belfry::Success success,
                                      Belfry::Failure failure);
    static void setAlias(const std::optional<std::string>& alias, const std::optional<NSData>& token,
                         Belfry::Success success, Belfry::Failure failure);
    static void deleteAliasWithDeviceToken(const std::optional<NSData>& token, Belfry::Success success,
                                           Belfry::Failure failure);
};
