#include "SDKs/CorvaneCoinrail/Weibo/CorvaneCoinrailWeiboData.h"

#include <mutex>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailConfig.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailFileCache.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailLog.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailStorage.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailUtils.h"

namespace {

std::optional<std::string> weiboDataText(const Json& records, const std::string& uid, const char* key) {
    return CorvaneCoinrail_text(CorvaneCoinrail_member(records, uid), key);
}

// Sets (or, for null, removes) the keys of the uid's record.
void weiboDataSet(Json& records, const std::string& uid, std::initializer_list<std::pair<const char*, Json>> values) {
    if (!records.is_object()) records = Json::object();
    Json record = CorvaneCoinrail_member(records, uid);
    if (!record.is_object()) record = Json::object();
    for (const auto& [key, value] : values) {
        if (value.is_null())
            record.erase(key);
        else
            record[key] = value;
    }
    records[uid] = std::move(record);
}

Json weiboDataOptionalText(const std::optional<std::string>& text) {
    return text ? Json(*text) : Json();
}

Json weiboDataObjectOrEmpty(const Json& value) {
    return value.is_object() ? value : Json::object();
}

}  // namespace

std::shared_ptr<CorvaneCoinrailWeiboData> CorvaneCoinrailWeiboData::sharedInstanceInEnv(
    const std::string& environment) {
    ZUN_ASSERT_MAIN_THREAD();
    static std::once_flag once;
    static std::shared_ptr<CorvaneCoinrailWeiboData> shared;
    std::call_once(once, [&] {
        shared = std::make_shared<CorvaneCoinrailWeiboData>();
        shared->env = environment;
        shared->loadData();
    });
    return shared;
}

std::shared_ptr<CorvaneCoinrailWeiboData> CorvaneCoinrailWeiboData::sharedInstance() {
    ZUN_ASSERT_MAIN_THREAD();
    return sharedInstanceInEnv(CorvaneCoinrailConfig::sharedInstance()->environment);
}

void CorvaneCoinrailWeiboData::loadData() {
    ZUN_ASSERT_MAIN_THREAD();
    weiboUserDataCache =
        CorvaneCoinrailFileCache::initWithFilename(kUserFile, CorvaneCoinrailFileCache::kCachesDirectory, false);
    friendDataCache =
        CorvaneCoinrailFileCache::initWithFilename(kFriendFile, CorvaneCoinrailFileCache::kCachesDirectory, false);
    const auto keychain = CorvaneCoinrailStorage::keychainBackend();
    tokens_ = weiboDataObjectOrEmpty(CorvaneCoinrail_JSONObjectWithString(keychain->read(kTokenKeychainItem)));

    const Json storedEnv = CorvaneCoinrailStorage::sharedInstance()->objectForKey("env");
    if (storedEnv.is_string() && storedEnv.get<std::string>() != env) {
        resetData();
        saveUserInfoData();
        saveUserFriendData();
        tokens_ = Json::object();
        if (!keychain->remove(kTokenKeychainItem)) CorvaneCoinrailLog::always("could not remove the Weibo tokens");
    }
    userInfos = weiboDataObjectOrEmpty(weiboUserDataCache->getFileInfo());
    friendInfos = weiboDataObjectOrEmpty(friendDataCache->getFileInfo());

    // Tokens left in the user file by an older version move to the keychain;
    // the file is rewritten without them only once the keychain has them.
    bool moved = false;
    for (auto& [uid, record] : userInfos.items()) {
        if (!record.is_object() || !record.contains("accessToken")) continue;
        if (const auto token = CorvaneCoinrail_text(record, "accessToken"); token && !tokens_.contains(uid))
            tokens_[uid] = *token;
        moved = true;
    }
    if (moved && saveTokens()) {
        for (auto& [uid, record] : userInfos.items())
            if (record.is_object()) record.erase("accessToken");
        saveUserInfoData();
    }
}

void CorvaneCoinrailWeiboData::resetData() {
    ZUN_ASSERT_MAIN_THREAD();
    userInfos = Json::object();
    friendInfos = Json::object();
}

bool CorvaneCoinrailWeiboData::saveUserInfoData() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!weiboUserDataCache) return false;
    Json stored = weiboDataObjectOrEmpty(userInfos);
    for (auto& [uid, record] : stored.items())
        if (record.is_object()) record.erase("accessToken");
    return weiboUserDataCache->updateFileInfoWithDict(stored);
}

bool CorvaneCoinrailWeiboData::saveUserFriendData() {
    ZUN_ASSERT_MAIN_THREAD();
    return friendDataCache && friendDataCache->updateFileInfoWithDict(weiboDataObjectOrEmpty(friendInfos));
}

bool CorvaneCoinrailWeiboData::saveTokens() {
    const bool ok = CorvaneCoinrailStorage::keychainBackend()->write(kTokenKeychainItem, tokens_.dump());
    if (!ok) CorvaneCoinrailLog::always("could not write the Weibo tokens to the keychain");
    return ok;
}

std::optional<std::string> CorvaneCoinrailWeiboData::weiboIdWithUid(const std::string& uid) const {
    ZUN_ASSERT_MAIN_THREAD();
    return weiboDataText(userInfos, uid, "weiboId");
}

std::optional<std::string> CorvaneCoinrailWeiboData::accessTokenWithUid(const std::string& uid) const {
    ZUN_ASSERT_MAIN_THREAD();
    return CorvaneCoinrail_text(tokens_, uid);
}

bool CorvaneCoinrailWeiboData::setWeiboId(const std::optional<std::string>& weiboId,
                                          const std::optional<std::string>& accessToken, const std::string& uid) {
    ZUN_ASSERT_MAIN_THREAD();
    weiboDataSet(userInfos, uid, {{"weiboId", weiboDataOptionalText(weiboId)}});
    if (accessToken)
        tokens_[uid] = *accessToken;
    else
        tokens_.erase(uid);
    const bool tokenSaved = saveTokens();
    return saveUserInfoData() && tokenSaved;
}

std::optional<std::string> CorvaneCoinrailWeiboData::avatarWithUid(const std::string& uid) const {
    ZUN_ASSERT_MAIN_THREAD();
    return weiboDataText(userInfos, uid, "avatar");
}

std::optional<std::string> CorvaneCoinrailWeiboData::nicknameWithUid(const std::string& uid) const {
    ZUN_ASSERT_MAIN_THREAD();
    return weiboDataText(userInfos, uid, "nickname");
}

bool CorvaneCoinrailWeiboData::setAvatar(const std::optional<std::string>& avatar,
                                         const std::optional<std::string>& nickname, const std::string& uid) {
    ZUN_ASSERT_MAIN_THREAD();
    weiboDataSet(userInfos, uid,
                 {{"avatar", weiboDataOptionalText(avatar)}, {"nickname", weiboDataOptionalText(nickname)}});
    return saveUserInfoData();
}

Json CorvaneCoinrailWeiboData::friendListWithUid(const std::string& uid) const {
    ZUN_ASSERT_MAIN_THREAD();
    const Json list = CorvaneCoinrail_member(CorvaneCoinrail_member(friendInfos, uid), "friendList");
    return list.is_array() ? list : Json();
}

bool CorvaneCoinrailWeiboData::setFriendValue(const char* key, const Json& value, const std::string& uid) {
    weiboDataSet(friendInfos, uid, {{key, value}});
    return saveUserFriendData();
}

std::optional<std::int64_t> CorvaneCoinrailWeiboData::friendNumber(const char* key, const std::string& uid) const {
    const Json value = CorvaneCoinrail_member(CorvaneCoinrail_member(friendInfos, uid), key);
    if (!value.is_number()) return std::nullopt;
    return JsonNumber::integerValue(value);
}

bool CorvaneCoinrailWeiboData::setFriendList(const Json& list, const std::string& uid) {
    ZUN_ASSERT_MAIN_THREAD();
    return setFriendValue("friendList", list.is_array() ? list : Json(), uid);
}

std::optional<std::int64_t> CorvaneCoinrailWeiboData::updateTimeWithUid(const std::string& uid) const {
    ZUN_ASSERT_MAIN_THREAD();
    return friendNumber("updatTime", uid);
}

bool CorvaneCoinrailWeiboData::setUpdateTime(std::optional<std::int64_t> time, const std::string& uid) {
    ZUN_ASSERT_MAIN_THREAD();
    return setFriendValue("updatTime", time ? Json(*time) : Json(), uid);
}

std::optional<std::int64_t> CorvaneCoinrailWeiboData::weiboUpdateTimeWithUid(const std::string& uid) const {
    ZUN_ASSERT_MAIN_THREAD();
    return friendNumber("weiboUpdatTime", uid);
}

bool CorvaneCoinrailWeiboData::setWeiboUpdateTime(std::optional<std::int64_t> time, const std::string& uid) {
    ZUN_ASSERT_MAIN_THREAD();
    return setFriendValue("weiboUpdatTime", time ? Json(*time) : Json(), uid);
}

std::optional<std::int64_t> CorvaneCoinrailWeiboData::weiboQuerySuccessWithUid(const std::string& uid) const {
    ZUN_ASSERT_MAIN_THREAD();
    return friendNumber("weiboSuccessFlag", uid);
}

bool CorvaneCoinrailWeiboData::setWeiboQuerySuccess(std::optional<std::int64_t> flag, const std::string& uid) {
    ZUN_ASSERT_MAIN_THREAD();
    return setFriendValue("weiboSuccessFlag", flag ? Json(*flag) : Json(), uid);
}
