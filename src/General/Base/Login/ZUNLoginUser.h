#pragma once

#include <memory>
#include <string>
#include <utility>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSObject.h"

class CorvaneCoinrailUser;

// The login SDK's user of a session: the texts the request pipeline sends as
// "COINRAIL-USER-ID", "COINRAIL-DEVICE-ID" and "COINRAIL-TOKEN" and signs,
// and the account name the user logged in with.
//
// The record of the last login lives in the keychain (one item, replaced on
// every store), so a login survives a restart and a reinstall of the app.
// The keychain calls are safe from any thread; the record itself is a plain
// value that its owner does not change once it is shared.
class ZUNLoginUser : public NSObject {
public:
    // The keychain item and its entries.
    static constexpr const char* kKeychainKey = "ZUNLoginUserLastLoginInfoKey";
    static constexpr const char* kUserIdKey = "ZUNLoginUserLastLoginInfoUserIdKey";
    static constexpr const char* kDeviceIdKey = "ZUNLoginUserLastLoginInfoDeviceIdKey";
    static constexpr const char* kTokenKey = "ZUNLoginUserLastLoginInfoTokenKey";
    static constexpr const char* kDisplayNameKey = "ZUNLoginUserLastLoginInfoDisplayNameKey";

    ZUNLoginUser() = default;
    ZUNLoginUser(std::string userId, std::string deviceId, std::string token, std::string displayName = {})
        : userId(std::move(userId)),
          deviceId(std::move(deviceId)),
          token(std::move(token)),
          displayName(std::move(displayName)) {}
    ~ZUNLoginUser() override;

    // A record of the SDK user's uid, device id and token; null unless all
    // three are present and not empty (an empty credential cannot sign a
    // request). The display name stays empty: the caller sets it.
    static std::shared_ptr<ZUNLoginUser> initWithCoinrailUser(const std::shared_ptr<CorvaneCoinrailUser>& user);

    // The stored record, or null when there is none (or the item cannot be
    // read as a JSON object). A missing entry leaves its field empty.
    static std::shared_ptr<ZUNLoginUser> lastLoginUserFormKeyChain();
    // Removes the stored record; nothing happens when there is none.
    static void clearKeychain();
    // Stores keychainDictionary(), replacing the stored record. False when
    // the keychain could not be written.
    bool saveToKeychain() const;
    // The four entries; an empty field is written as the empty text.
    Json keychainDictionary() const;

    // The same four values.
    bool isEqualToUser(const ZUNLoginUser& other) const;

    std::string userId;
    // The device id the login SDK issued to this device.
    std::string deviceId;
    // The session token.
    std::string token;
    // The account name (for a mobile account: the number, "@" and the domain).
    std::string displayName;
};
