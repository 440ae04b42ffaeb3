#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSObject.h"

// The SDK's login record: device identities and key, saved accounts, the
// mobile accounts' state, the current account name and the login flag. It
// loads itself from CorvaneCoinrailStorage, detects a fresh installation
// (keychain kept, container wiped) and an environment switch, migrates the two
// older layouts once, and writes itself back on request (saveData).
//
// Saved-account records may carry "lastLoginTime" (whole Unix seconds, set by
// touchAccount at every login): where one account of several must be chosen
// (the guest to bind, the account of a uid), the most recently used wins,
// then the name in byte order.
//
// Main thread only; one record per process.
class CorvaneCoinrailAccountData : public NSObject {
public:
    static std::shared_ptr<CorvaneCoinrailAccountData> sharedInstanceInEnv(const std::string& environment);
    // With the configuration's current environment.
    static std::shared_ptr<CorvaneCoinrailAccountData> sharedInstance();

    std::optional<std::string> env;
    std::optional<std::string> currentUsername;
    bool inLogin = false;
    std::optional<std::string> uniqueId;
    std::optional<std::string> udid;
    std::optional<std::string> passmereDeviceId;
    std::optional<std::string> devId;
    std::optional<std::string> encKey;
    std::optional<std::string> version;
    Json userInfos;        // account name → record (object)
    Json mobileUserInfos;  // account name → mobile record (object)
    std::optional<std::int64_t> mobileStatusNextVerifyTime;
    Json bindEmails;  // account name → address (object)
    bool appInstalled = false;

    void loadData();
    void migrateKeychainData();
    void resetData();
    // Writes every field; true only when every write succeeded (the defaults
    // half and the keychain half are written once each).
    bool saveData();
    // Field names and non-secret values, one a line (debug output). Device
    // keys, tokens and account records are shown only as present or absent.
    std::string description() const;

    void updateMobileStatusFromSDKServerErrorCode(long code, const std::string& accountName);
    void updateMobileStatusFromPassmereServerErrorCode(long code, const std::string& accountName);
    Json verifyStatus() const;
    void markVerifyStatusNeedRefresh();
    void resetVerifyStatusForKey(const std::string& key);
    // Asks the verify-status fetcher (the login model registers it) when due.
    using VerifyStatusFetcher = std::function<void(const std::string& accountName, std::function<void()> success,
                                                   std::function<void(long, std::string)> failure)>;
    static void setVerifyStatusFetcher(VerifyStatusFetcher fetcher);
    void checkTimeAndUpdateVerifyStatus(std::function<void()> success, std::function<void(long, std::string)> failure);

    // Marks the account as used now (see above).
    void touchAccount(const std::string& name);
    // A saved account's record as the login calls read it: the record and its
    // "token", "uid" and "type" texts (numbers as their decimal text). None
    // when userInfos holds no record (an object) of that name.
    struct StoredLogin {
        Json record;
        std::optional<std::string> token;  // may be empty: a login the server ended
        std::optional<std::string> uid;
        std::string type;  // empty when not stored
    };
    std::optional<StoredLogin> storedLogin(const std::string& name) const;
    // The most recently used saved account whose record passes the test.
    std::optional<std::string> mostRecentAccount(const std::function<bool(const Json& record)>& test) const;

    // Whole Unix seconds of the wall clock.
    static std::int64_t nowSeconds();
};
