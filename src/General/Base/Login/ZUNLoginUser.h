#pragma once

#include <string>
#include <utility>

#include "Platform/Foundation/NSObject.h"

// The login SDK's user of a session: the texts the request pipeline sends as
// "COINRAIL-USER-ID", "COINRAIL-DEVICE-ID" and "COINRAIL-TOKEN" and signs.
class ZUNLoginUser : public NSObject {
public:
    ZUNLoginUser() = default;
    ZUNLoginUser(std::string userId, std::string deviceId, std::string token, std::string displayName = {})
        : userId(std::move(userId)),
          deviceId(std::move(deviceId)),
          token(std::move(token)),
          displayName(std::move(displayName)) {}
    ~ZUNLoginUser() override;

    std::string userId;
    // The device id the login SDK issued to this device.
    std::string deviceId;
    // The session token.
    std::string token;
    std::string displayName;
};
