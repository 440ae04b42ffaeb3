#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSObject.h"

class CorvaneCoinrailFileCache;

// What the microblog features keep per SDK account (keyed by SDK uid) across
// launches: the player's microblog user id, access token, avatar and screen
// name, and the friend cache with its times and flag.
//
// The user records ({"weiboId", "avatar", "nickname"}) and the friend records
// ({"friendList", "updatTime", "weiboUpdatTime", "weiboSuccessFlag"}) live in
// two file caches in the caches folder, "CorvaneCoinrailWeiboUserData" and
// "CorvaneCoinrailWeiboFriendData", each rewritten whole after every change.
// Access tokens are secrets: they are kept in the keychain (one item,
// kTokenKeychainItem, the compact JSON of uid → token), never in those files;
// a user file of an older version that still holds "accessToken" values has
// them moved to the keychain when it is loaded.
//
// The data belongs to one SDK environment: when the SDK's saved account data
// (its "env" entry) was made in another one, both files and the tokens are
// emptied at load.
//
// Getters answer none when the uid has no record or the record lacks the key.
// Setters make the record when missing, set (none removes) and save at once;
// they answer whether the save succeeded.
//
// Main thread only; one instance per process.
class CorvaneCoinrailWeiboData : public NSObject {
public:
    static constexpr const char* kUserFile = "CorvaneCoinrailWeiboUserData";
    static constexpr const char* kFriendFile = "CorvaneCoinrailWeiboFriendData";
    static constexpr const char* kTokenKeychainItem = "CorvaneCoinrailWeiboAccessTokens";

    // Made at the first call for that environment; later calls return it.
    static std::shared_ptr<CorvaneCoinrailWeiboData> sharedInstanceInEnv(const std::string& environment);
    // With the configuration's environment.
    static std::shared_ptr<CorvaneCoinrailWeiboData> sharedInstance();

    Json userInfos;    // uid → user record (object)
    Json friendInfos;  // uid → friend record (object)
    std::string env;
    std::shared_ptr<CorvaneCoinrailFileCache> weiboUserDataCache;
    std::shared_ptr<CorvaneCoinrailFileCache> friendDataCache;

    void loadData();
    // Empties the dictionaries in memory (the files change at their next save).
    void resetData();
    bool saveUserInfoData();
    bool saveUserFriendData();

    std::optional<std::string> weiboIdWithUid(const std::string& uid) const;
    std::optional<std::string> accessTokenWithUid(const std::string& uid) const;
    bool setWeiboId(const std::optional<std::string>& weiboId, const std::optional<std::string>& accessToken,
                    const std::string& uid);
    std::optional<std::string> avatarWithUid(const std::string& uid) const;
    std::optional<std::string> nicknameWithUid(const std::string& uid) const;
    bool setAvatar(const std::optional<std::string>& avatar, const std::optional<std::string>& nickname,
                   const std::string& uid);
    // Null when none is stored.
    Json friendListWithUid(const std::string& uid) const;
    bool setFriendList(const Json& list, const std::string& uid);
    std::optional<std::int64_t> updateTimeWithUid(const std::string& uid) const;
    bool setUpdateTime(std::optional<std::int64_t> time, const std::string& uid);
    std::optional<std::int64_t> weiboUpdateTimeWithUid(const std::string& uid) const;
    bool setWeiboUpdateTime(std::optional<std::int64_t> time, const std::string& uid);
    std::optional<std::int64_t> weiboQuerySuccessWithUid(const std::string& uid) const;
    bool setWeiboQuerySuccess(std::optional<std::int64_t> flag, const std::string& uid);

private:
    bool setFriendValue(const char* key, const Json& value, const std::string& uid);
    std::optional<std::int64_t> friendNumber(const char* key, const std::string& uid) const;
    bool saveTokens();
    Json tokens_ = Json::object();  // uid → access token (the keychain item)
};
