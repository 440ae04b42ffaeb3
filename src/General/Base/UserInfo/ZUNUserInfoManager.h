#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/Base/UserInfo/ZUNUserInfoEventLisetenObject.h"
#include "Platform/Foundation/NSObject.h"

class NSNotification;
class ZUNUserInfoModel;

// The current user's profile for the whole app.
//
// At creation it takes the profile cached in the keychain for the logged-in
// account (telling nobody), starts listening to the login notification and
// asks the server for a fresh profile. A login's profile (from the login
// notification) is cached under its account and becomes current at once; a
// logout clears the profile and removes the account's cached copy. Every
// change is told to the listeners, each in its own later main-queue turn, in
// registration order.
//
// Main thread only (checked in debug builds), except the keychain helpers.
class ZUNUserInfoManager : public NSObject {
public:
    using ActionBlock = ZUNUserInfoEventLisetenObject::ActionBlock;

    static constexpr const char* kKeychainKeyPrefix = "ZUNPassmereToUserInfoKeychainKey:";

    ZUNUserInfoManager();
    ~ZUNUserInfoManager() override;

    // The shared instance, created once (thread-safely) on first use, which
    // must be on the main thread.
    static std::shared_ptr<ZUNUserInfoManager> manager();

    std::shared_ptr<ZUNUserInfoModel> userInfo() const { return userInfo_; }
    // True from a refresh request until the request it started is answered.
    bool shouldRefresh() const { return shouldRefresh_; }
    const std::vector<std::shared_ptr<ZUNUserInfoEventLisetenObject>>& eventListenObjectArray() const {
        return eventListenObjectArray_;
    }

    // Asks the server for a fresh profile (in a later main-queue turn). The
    // answer is taken only while the account that asked is still logged in;
    // a failure changes nothing.
    void refresh();
    void refreshIfNeeded();

    // Appends a listener; it ends with its target.
    void addUserInfoDidChangeForTarget(const std::shared_ptr<NSObject>& target, ActionBlock actionBlock);

    // Caches the profile under the account (when both are given) and makes it
    // current.
    void receiveUserInfo(const std::shared_ptr<ZUNUserInfoModel>& userInfo, const std::optional<std::string>& passmere);
    // Makes the profile (or null) current and tells the listeners.
    void notifyUserInfoDidChangeWithUserInfo(const std::shared_ptr<ZUNUserInfoModel>& userInfo);

    // The keychain cache, one item per account. Safe from any thread.
    static std::string userInfoKeychainKeyForPassmere(const std::string& passmere);
    static std::shared_ptr<ZUNUserInfoModel> cachedUserInfoForPassmere(const std::string& passmere);
    static bool storeUserInfo(const ZUNUserInfoModel& userInfo, const std::string& passmere);
    static void removeCachedUserInfoForPassmere(const std::string& passmere);

    void loadKeychainUserInfo();
    void setupListenLogin();
    void getUserInfoFromLoginNotification(const NSNotification& notification);

private:
    // Hands the logged-in user's id (none while nobody is logged in) to the
    // analytics reports made on background queues.
    void publishUserIdForReports() const;

    std::vector<std::shared_ptr<ZUNUserInfoEventLisetenObject>> eventListenObjectArray_;
    std::shared_ptr<ZUNUserInfoModel> userInfo_;
    bool shouldRefresh_ = false;
};
