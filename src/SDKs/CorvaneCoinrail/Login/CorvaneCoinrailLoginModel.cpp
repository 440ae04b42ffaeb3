#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailLoginModel.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/NSBundle.h"
#include "Platform/Foundation/NSStringPercentEncoding.h"
#include "Platform/Foundation/NSStringUnicode.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailAccountData.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailConfig.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailDeployment.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailHTTPClient.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailLog.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailUtils.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailUser.h"

namespace {

std::shared_ptr<CorvaneCoinrailConfig> loginConfig() {
    return CorvaneCoinrailConfig::sharedInstance();
}

std::shared_ptr<CorvaneCoinrailHTTPClient> loginClient() {
    return CorvaneCoinrailHTTPClient::sharedClientInEnvironment(loginConfig()->environment);
}

std::string loginGameId() {
    return loginConfig()->gameId.value_or("");
}

Json loginParseObject(const NSData& body) {
    Json parsed = CorvaneCoinrail_JSONObjectWithData(body);
    if (!parsed.is_object()) return nullptr;
    return parsed;
}

std::string loginJSONText(const Json& object) {
    return CorvaneCoinrail_JSONRepresentation(object).value_or("");
}

bool loginPresentNotNull(const Json& object, const char* key) {
    return object.is_object() && object.contains(key) && !object[key].is_null();
}

// The query of the calls that ask about a saved account: its token, and its
// name unless the account is a guest's or a microblog login's.
Json loginUserQuery(const std::string& username, const CorvaneCoinrailAccountData::StoredLogin& stored) {
    Json query{{"token", stored.token.value_or("")}};
    if (stored.type != "guest" && stored.type != "sinaweibo") query["username"] = username;
    return query;
}

const std::string kLoginNetworkErrorDefault = "网络不给力喔";
const std::string kLoginBusy = "服务器繁忙, 请稍候再试";

}  // namespace

std::shared_ptr<CorvaneCoinrailLoginModel> CorvaneCoinrailLoginModel::sharedModel() {
    ZUN_ASSERT_MAIN_THREAD();
    static const std::shared_ptr<CorvaneCoinrailLoginModel> shared = [] {
        auto model = std::make_shared<CorvaneCoinrailLoginModel>();
        model->loadData();
        std::weak_ptr<CorvaneCoinrailLoginModel> weak = model;
        CorvaneCoinrailConfig::setConfigFetcher([weak](std::function<void(const Json&)> success) {
            const auto self = weak.lock();
            if (!self) return;
            self->fetchSDKConfFromServer(
                [self, success](const Json& config) {
                    success(config);
                    self->saveData();
                },
                nullptr);
        });
        CorvaneCoinrailAccountData::setVerifyStatusFetcher([weak](const std::string& name,
                                                                  std::function<void()> success,
                                                                  std::function<void(long, std::string)> failure) {
            const auto self = weak.lock();
            if (!self) return;
            self->mobileFetchGuideInfo(name, std::move(success), [failure](long code, const std::string& message) {
                if (failure) failure(code, message);
            });
        });
        return model;
    }();
    return shared;
}

CorvaneCoinrailLoginModel::CorvaneCoinrailLoginModel() = default;

std::optional<std::string> CorvaneCoinrailLoginModel::currentUsername() const {
    ZUN_ASSERT_MAIN_THREAD();
    return accountData_ ? accountData_->currentUsername : std::nullopt;
}

void CorvaneCoinrailLoginModel::loadData() {
    ZUN_ASSERT_MAIN_THREAD();
    accountData_ = CorvaneCoinrailAccountData::sharedInstance();
}

bool CorvaneCoinrailLoginModel::saveData() {
    ZUN_ASSERT_MAIN_THREAD();
    return accountData_->saveData();
}

void CorvaneCoinrailLoginModel::resetData() {
    ZUN_ASSERT_MAIN_THREAD();
    accountData_->resetData();
}

bool CorvaneCoinrailLoginModel::isInit() const {
    ZUN_ASSERT_MAIN_THREAD();
    return accountData_->devId && !accountData_->devId->empty() && accountData_->encKey &&
           !accountData_->encKey->empty();
}

void CorvaneCoinrailLoginModel::logout() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!accountData_->inLogin) return;
    const auto uid = CorvaneCoinrail_text(getCurrentLoginUserInfo(), "uid");
    accountData_->inLogin = false;
    if (const auto delegate = CorvaneCoinrailHostDelegates::delegate()) delegate->userDidLogout(uid);
    saveData();
}

bool CorvaneCoinrailLoginModel::isInLogin() const {
    ZUN_ASSERT_MAIN_THREAD();
    return !getCurrentLoginUserInfo().is_null();
}

Json CorvaneCoinrailLoginModel::getAllUserLoginInfo() const {
    ZUN_ASSERT_MAIN_THREAD();
    return accountData_->userInfos;
}

Json CorvaneCoinrailLoginModel::getCurrentLoginUserInfo() const {
    ZUN_ASSERT_MAIN_THREAD();
    const auto& data = *accountData_;
    if (!isInit() || !data.inLogin || !data.currentUsername) return nullptr;
    const auto stored = data.storedLogin(*data.currentUsername);
    if (!stored || !stored->token) return nullptr;
    const auto text = [&](const char* key) { return CorvaneCoinrail_text(stored->record, key).value_or(""); };
    return Json{{"deviceId", data.devId.value_or("")},
                {"username", *data.currentUsername},
                {"token", text("token")},
                {"extAccessToken", text("extAccessToken")},
                {"passmereDeviceId", data.passmereDeviceId.value_or("")},
                {"uid", text("uid")},
                {"userType", text("type")},
                {"originGuestUid", text("originGuestUid")},
                {"nickname", text("nickname")},
                {"avatar", text("avatar")}};
}

std::shared_ptr<CorvaneCoinrailUser> CorvaneCoinrailLoginModel::coinrailUserFromUserInfo(const Json& info) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!info.is_object()) return nullptr;
    auto user = std::make_shared<CorvaneCoinrailUser>();
    const auto nonEmpty = [&](const char* key) -> std::optional<std::string> {
        auto text = CorvaneCoinrail_text(info, key);
        if (text && text->empty()) return std::nullopt;
        return text;
    };
    user->deviceId = CorvaneCoinrail_text(info, "deviceId");
    user->uid = CorvaneCoinrail_text(info, "uid");
    user->token = CorvaneCoinrail_text(info, "token");
    user->userType = CorvaneCoinrail_text(info, "userType");
    user->setOriginGuestUid(CorvaneCoinrail_text(info, "originGuestUid"));
    user->avatar = nonEmpty("avatar");
    user->nickname = nonEmpty("nickname");
    user->extAccessToken = nonEmpty("extAccessToken");
    user->passmereDeviceId = nonEmpty("passmereDeviceId");
    user->username = nonEmpty("username");
    return user;
}

std::shared_ptr<CorvaneCoinrailUser> CorvaneCoinrailLoginModel::currentUser() const {
    return coinrailUserFromUserInfo(getCurrentLoginUserInfo());
}

std::string CorvaneCoinrailLoginModel::encrypt(const std::string& text) const {
    ZUN_ASSERT_MAIN_THREAD();
    const NSData key = CorvaneCoinrailUtils::unhexlify(accountData_->encKey.value_or(""));
    const auto cipher = CorvaneCoinrailUtils::AES128EncryptPadding(dataFromString(text), key);
    return cipher ? CorvaneCoinrailUtils::hexlify(*cipher) : std::string();
}

std::optional<std::string> CorvaneCoinrailLoginModel::decrypt(const std::string& hex) const {
    ZUN_ASSERT_MAIN_THREAD();
    const NSData key = CorvaneCoinrailUtils::unhexlify(accountData_->encKey.value_or(""));
    const auto plain = CorvaneCoinrailUtils::AES128DecryptPadding(CorvaneCoinrailUtils::unhexlify(hex), key);
    if (!plain) return std::nullopt;
    std::string text = stringFromData(*plain);
    if (!isValidUTF8(text)) return std::nullopt;
    return text;
}

void CorvaneCoinrailLoginModel::afterRegistration(std::function<void()> next,
                                                  std::function<void(const std::string&)> failed) {
    if (isInit()) {
        next();
        return;
    }
    initFromServer(std::move(next), std::move(failed));
}

void CorvaneCoinrailLoginModel::initFromServer(Done success, MessageFailure failure) {
    ZUN_ASSERT_MAIN_THREAD();
    const CGRect bounds = PlatformDevice::screenBounds();
    const Json params{{"version", "0.1"},
                      {"device_type", PlatformDevice::model()},
                      {"mac", "02:00:00:00:00:00"},
                      {"system_name", "iOS"},
                      {"system_version", PlatformDevice::systemVersion()},
                      {"resolution", std::to_string(static_cast<int>(bounds.size.height)) + "*" +
                                         std::to_string(static_cast<int>(bounds.size.width))},
                      {"unique_id", accountData_->uniqueId.value_or("")}};
    auto self = std::static_pointer_cast<CorvaneCoinrailLoginModel>(shared_from_this());
    loginClient()->postRequest(
        "games/" + loginGameId() + "/devices", params,
        [self, success, failure](const auto&, const NSData& body) {
            const Json answer = loginParseObject(body);
            if (answer.is_null()) {
                if (failure) failure(loginConfig()->serverErrorString);
                return;
            }
            const Json device = CorvaneCoinrail_member(answer, "device");
            if (device.is_object()) {
                auto& data = *self->accountData_;
                data.devId = CorvaneCoinrail_text(device, "id");
                data.encKey = CorvaneCoinrail_text(device, "key");
                data.passmereDeviceId = CorvaneCoinrail_text(device, "passmere_device_id");
            }
            self->saveData();
            if (success) success();
        },
        [failure](const std::string& message, long) {
            if (failure) failure(message);
        });
}

void CorvaneCoinrailLoginModel::fetchSDKConfFromServer(JsonSuccess success, MessageFailure failure) {
    ZUN_ASSERT_MAIN_THREAD();
    Json params = Json::object();
    if (const auto version =
            CorvaneCoinrail_text(NSBundle::mainBundle()->infoDictionary(), "CFBundleShortVersionString"))
        params["gv"] = *version;
    loginClient()->getRequest(
        "games/" + loginGameId() + "/config", params,
        [success, failure](const auto&, const NSData& body) {
            const Json answer = loginParseObject(body);
            if (answer.is_null()) {
                if (failure) failure(loginConfig()->serverErrorString);
                return;
            }
            if (success) success(CorvaneCoinrail_member(CorvaneCoinrail_member(answer, "game"), "config"));
        },
        [failure](const std::string& message, long) {
            if (failure) failure(message);
        });
}

void CorvaneCoinrailLoginModel::updateGameId(const std::string& gameId, const std::string& devId,
                                             const std::string& uid) {
    ZUN_ASSERT_MAIN_THREAD();
    for (auto& [name, record] : accountData_->userInfos.items()) {
        if (CorvaneCoinrail_text(record, "uid") != uid) continue;
        record["gameId"] = gameId;
        record["devId"] = devId;
    }
}

void CorvaneCoinrailLoginModel::updateTokens(const std::optional<std::string>& token, const std::string& uid) {
    ZUN_ASSERT_MAIN_THREAD();
    for (auto& [name, record] : accountData_->userInfos.items()) {
        if (!record.is_object() || CorvaneCoinrail_text(record, "uid") != uid) continue;
        if (token)
            record["token"] = *token;
        else
            record.erase("token");
    }
}

void CorvaneCoinrailLoginModel::updateAvatar(const Json& avatar, const Json& nickname, const std::string& uid) {
    ZUN_ASSERT_MAIN_THREAD();
    for (auto& [name, record] : accountData_->userInfos.items()) {
        if (!record.is_object() || CorvaneCoinrail_text(record, "uid") != uid) continue;
        if (!avatar.is_null()) record["avatar"] = avatar;
        if (!nickname.is_null()) record["nickname"] = nickname;
    }
}

void CorvaneCoinrailLoginModel::updateUser(const std::string& accountName, const Json& response) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!response.is_object()) return;
    const Json user = CorvaneCoinrail_member(response, "user");
    Json old = CorvaneCoinrail_member(accountData_->userInfos, accountName);
    Json record = old.is_object() ? old : Json::object();
    const auto take = [&](const char* recordKey, const char* answerKey, bool emptyWhenNew) {
        if (loginPresentNotNull(user, answerKey)) {
            record[recordKey] = CorvaneCoinrail_text(user, answerKey).value_or("");
        } else if (!record.contains(recordKey) && emptyWhenNew) {
            record[recordKey] = "";
        }
    };
    take("uid", "id", false);
    take("token", "token", false);
    take("originGuestUid", "bind_user_id", true);
    take("extAccessToken", "ext_access_token", true);
    take("avatar", "avatar", true);
    take("nickname", "nickname", true);
    if (user.is_object() && user.contains("login_type"))
        record["type"] = loginTypeStringFromInteger(CorvaneCoinrail_integer(user, "login_type"));
    else if (!record.contains("type"))
        record["type"] = "";
    accountData_->userInfos[accountName] = record;
    accountData_->touchAccount(accountName);
}

std::string CorvaneCoinrailLoginModel::loginTypeStringFromInteger(long long type) {
    ZUN_ASSERT_MAIN_THREAD();
    switch (type) {
        case 1:
            return "corvane";
        case 2:
            return "guest";
        case 3:
            return "sinaweibo";
        case 6:
            return "thirdparty";
        case 7:
            return "mobile";
        default:
            return "";
    }
}

// Guest login and binding.

void CorvaneCoinrailLoginModel::guestLoginFromServer(const Json&, UserSuccess success, MessageFailure failure) {
    ZUN_ASSERT_MAIN_THREAD();
    guestLoginAttempt(true, std::move(success), std::move(failure));
}

void CorvaneCoinrailLoginModel::guestLoginAttempt(bool mayRetry, UserSuccess success, MessageFailure failure) {
    Json params = Json::object();
    if (accountData_->udid) params["udid"] = *accountData_->udid;
    auto self = std::static_pointer_cast<CorvaneCoinrailLoginModel>(shared_from_this());
    loginClient()->postRequest(
        "games/" + loginGameId() + "/devices/" + accountData_->devId.value_or("") + "/users/by_guest",
        Json{{"params", encrypt(loginJSONText(params))}},
        [self, success, failure](const auto&, const NSData& body) {
            const Json answer = loginParseObject(body);
            if (answer.is_null()) {
                if (failure) failure(loginConfig()->serverErrorString);
                return;
            }
            const Json user = CorvaneCoinrail_member(answer, "user");
            auto& data = *self->accountData_;
            data.udid = CorvaneCoinrail_text(user, "udid");
            const std::string name = CorvaneCoinrail_text(user, "display_username").value_or("");
            data.currentUsername = name;
            data.inLogin = true;
            self->updateUser(name, answer);
            self->updateTokens(CorvaneCoinrail_text(user, "token"), CorvaneCoinrail_text(user, "id").value_or(""));
            self->saveData();
            const auto config = loginConfig();
            const Json needBind = CorvaneCoinrail_member(user, "need_bind");
            config->needBind =
                needBind.is_null() ? std::nullopt : std::optional<bool>(CorvaneCoinrail_bool(user, "need_bind"));
            if (config->guestLoginTime == 0) config->guestLoginTime = CorvaneCoinrailAccountData::nowSeconds();
            if (success) success(self->currentUser());
        },
        [self, mayRetry, success, failure](const std::string& message, long code) {
            if (code == 1314 && mayRetry) {
                // The server no longer knows this guest identity: drop it and
                // ask once for a new one.
                self->accountData_->udid.reset();
                self->saveData();
                self->guestLoginAttempt(false, success, failure);
                return;
            }
            if (failure) failure(message);
        });
}

void CorvaneCoinrailLoginModel::guestLoginAndInitFromServer(const Json& unused, UserSuccess success,
                                                            MessageFailure failure) {
    ZUN_ASSERT_MAIN_THREAD();
    auto self = std::static_pointer_cast<CorvaneCoinrailLoginModel>(shared_from_this());
    initFromServer([self, unused, success, failure] { self->guestLoginFromServer(unused, success, failure); },
                   [failure](const std::string& message) {
                       if (failure) failure(message);
                   });
}

void CorvaneCoinrailLoginModel::guestLogin(UserSuccess success, MessageFailure failure) {
    ZUN_ASSERT_MAIN_THREAD();
    const Json udid = accountData_->udid ? Json(*accountData_->udid) : Json();
    if (isInit())
        guestLoginFromServer(udid, std::move(success), std::move(failure));
    else
        guestLoginAndInitFromServer(udid, std::move(success), std::move(failure));
}

void CorvaneCoinrailLoginModel::bindGuestUser(const std::string& username, const std::string& password,
                                              UserSuccess success, MessageFailure failure) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto guestName = accountData_->mostRecentAccount(
        [](const Json& record) { return CorvaneCoinrail_text(record, "type") == std::optional<std::string>("guest"); });
    if (!guestName) {
        if (failure) failure("没有游客信息");
        return;
    }
    const Json guest = accountData_->userInfos[*guestName];
    Json params{{"username", username},
                {"password", CorvaneCoinrailUtils::md5Digest(password)},
                {"password_plain", password},
                {"unique_id", accountData_->uniqueId.value_or("")},
                {"bind_user_id", CorvaneCoinrail_text(guest, "uid").value_or("")},
                {"bind_token", CorvaneCoinrail_text(guest, "token").value_or("")}};
    if (const int level = CorvaneCoinrail_securityLevelAsPassword(password); level > 0)
        params["password_level"] = std::to_string(level);
    auto self = std::static_pointer_cast<CorvaneCoinrailLoginModel>(shared_from_this());
    loginClient()->postRequest(
        "games/" + loginGameId() + "/devices/" + accountData_->devId.value_or("") + "/users",
        Json{{"params", encrypt(loginJSONText(params))}, {"opt_fields", "avatar,nickname"}},
        [self, username, guestName = *guestName, success, failure](const auto&, const NSData& body) {
            const Json answer = loginParseObject(body);
            if (answer.is_null()) {
                if (failure) failure(loginConfig()->serverErrorString);
                return;
            }
            const Json user = CorvaneCoinrail_member(answer, "user");
            auto& data = *self->accountData_;
            data.currentUsername = username;
            data.inLogin = true;
            self->updateUser(username, answer);
            self->updateTokens(CorvaneCoinrail_text(user, "token"), CorvaneCoinrail_text(user, "id").value_or(""));
            if (guestName != username) data.userInfos.erase(guestName);
            self->saveData();
            auto bound = std::make_shared<CorvaneCoinrailUser>();
            bound->deviceId = data.devId;
            bound->uid = CorvaneCoinrail_text(user, "id");
            bound->token = CorvaneCoinrail_text(user, "token");
            bound->userType = "corvane";
            bound->setOriginGuestUid(CorvaneCoinrail_text(user, "bind_user_id"));
            if (success) success(bound);
        },
        [failure](const std::string& message, long) {
            if (failure) failure(message);
        });
}

// Mail-account login, saved-account login, game tokens.

void CorvaneCoinrailLoginModel::login(const std::string& username, const std::string& password, UserSuccess success,
                                      MessageFailure failure) {
    ZUN_ASSERT_MAIN_THREAD();
    if (isInit())
        safeLoginFromServer(username, password, std::move(success), std::move(failure));
    else
        safeLoginAndInitFromServer(username, password, std::move(success), std::move(failure));
}

void CorvaneCoinrailLoginModel::safeLoginAndInitFromServer(const std::string& username, const std::string& password,
                                                           UserSuccess success, MessageFailure failure) {
    ZUN_ASSERT_MAIN_THREAD();
    auto self = std::static_pointer_cast<CorvaneCoinrailLoginModel>(shared_from_this());
    initFromServer([self, username, password, success,
                    failure] { self->safeLoginFromServer(username, password, success, failure); },
                   [failure](const std::string& message) {
                       if (failure) failure(message);
                   });
}

void CorvaneCoinrailLoginModel::safeLoginFromServer(const std::string& username, const std::string& password,
                                                    UserSuccess success, MessageFailure failure) {
    ZUN_ASSERT_MAIN_THREAD();
    Json secret{{"username", username},
                {"password", CorvaneCoinrailUtils::md5Digest(password)},
                {"unique_id", accountData_->uniqueId.value_or("")}};
    if (const int level = CorvaneCoinrail_securityLevelAsPassword(password); level > 0)
        secret["password_level"] = std::to_string(level);
    auto self = std::static_pointer_cast<CorvaneCoinrailLoginModel>(shared_from_this());
    loginClient()->postRequest(
        "games/" + loginGameId() + "/devices/" + accountData_->devId.value_or("") + "/users",
        Json{{"params", encrypt(loginJSONText(secret))}, {"opt_fields", "nickname,avatar"}},
        [self, username, success, failure](const auto&, const NSData& body) {
            const Json answer = loginParseObject(body);
            if (answer.is_null()) {
                if (failure) failure(loginConfig()->serverErrorString);
                return;
            }
            const Json user = CorvaneCoinrail_member(answer, "user");
            self->accountData_->currentUsername = username;
            self->accountData_->inLogin = true;
            self->updateUser(username, answer);
            self->updateTokens(CorvaneCoinrail_text(user, "token"), CorvaneCoinrail_text(user, "id").value_or(""));
            self->saveData();
            if (success) success(self->currentUser());
        },
        [self, username, failure](const std::string& message, long code) {
            if (code == 1311) {
                CorvaneCoinrailLog::debug("invalid device id, resetting data");
                self->resetData();
            } else if (code == 1301) {
                self->removeTokenFromServer(username);
            }
            if (failure) failure(message);
        });
}

void CorvaneCoinrailLoginModel::exchangeGameToken(const std::optional<std::string>& gameId,
                                                  const std::optional<std::string>& uid,
                                                  const std::optional<std::string>& deviceId,
                                                  const std::optional<std::string>& token, UserSuccess success,
                                                  CodeFailure failure) {
    ZUN_ASSERT_MAIN_THREAD();
    auto self = std::static_pointer_cast<CorvaneCoinrailLoginModel>(shared_from_this());
    afterRegistration([self, gameId, uid, deviceId, token, success,
                       failure] { self->exchangeGameTokenIntern(gameId, uid, deviceId, token, success, failure); },
                      [failure](const std::string& message) {
                          if (failure) failure(3, message);
                      });
}

void CorvaneCoinrailLoginModel::exchangeGameTokenIntern(const std::optional<std::string>& gameId,
                                                        const std::optional<std::string>&,
                                                        const std::optional<std::string>& deviceId,
                                                        const std::optional<std::string>& token, UserSuccess success,
                                                        CodeFailure failure) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!gameId || !deviceId || !token) {
        if (failure) failure(0, "参数格式错误");
        return;
    }
    Json params = Json::object();
    const auto put = [&](const char* key, const std::optional<std::string>& value) {
        if (value) params[key] = *value;
    };
    put("game_id", loginConfig()->gameId);
    put("device_id", accountData_->devId);
    put("passmere_device_id", accountData_->passmereDeviceId);
    put("passmere_device_key", accountData_->encKey);
    put("ori_game_id", gameId);
    put("ori_device_id", deviceId);
    put("ori_token", token);
    params["opt_fields"] = "nickname,avatar";
    auto self = std::static_pointer_cast<CorvaneCoinrailLoginModel>(shared_from_this());
    loginClient()->postRequest(
        "api/users/exchange_token/passmere", params,
        [self, success, failure](const auto&, const NSData& body) {
            const Json answer = loginParseObject(body);
            if (answer.is_null()) {
                if (failure) failure(0, loginConfig()->serverErrorString);
                return;
            }
            const Json user = CorvaneCoinrail_member(answer, "user");
            const std::string type = loginTypeStringFromInteger(CorvaneCoinrail_integer(user, "login_type"));
            auto& data = *self->accountData_;
            data.inLogin = true;
            const std::string username = CorvaneCoinrail_text(user, "username").value_or("");
            const std::string name =
                type == "mobile" ? CorvaneCoinrailUtils::ydAccountFromPhoneNumber(username) : username;
            data.currentUsername = name;
            self->updateUser(name, answer);
            self->updateTokens(CorvaneCoinrail_text(user, "token"), CorvaneCoinrail_text(user, "id").value_or(""));
            if (type == "mobile") {
                data.mobileUserInfos[name] =
                    Json{{"passmereUid", CorvaneCoinrail_text(user, "account").value_or("")},
                         {"passmereToken", CorvaneCoinrail_text(user, "ext_access_token").value_or("")}};
            }
            self->saveData();
            if (success) success(self->currentUser());
        },
        [failure](const std::string& message, long code) {
            if (failure) failure(code, message);
        });
}

void CorvaneCoinrailLoginModel::getUserVIPInfo(const std::string& username, JsonSuccess success, CodeFailure failure) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto stored = accountData_->storedLogin(username);
    if (!stored) {
        if (failure) failure(-1, "用户不存在");
        return;
    }
    const auto token = stored->token;
    if (!token) {
        if (failure) failure(-1, "登录已失效");
        return;
    }
    const std::string uid = stored->uid.value_or("");
    Json params = loginUserQuery(username, *stored);
    params["opt_fields"] = "vip_info,credit,nickname,avatar";
    auto self = std::static_pointer_cast<CorvaneCoinrailLoginModel>(shared_from_this());
    loginClient()->getRequest(
        "games/" + loginGameId() + "/devices/" + accountData_->devId.value_or("") + "/users/" + uid + "/info", params,
        [self, username, uid, token, success, failure](const auto&, const NSData& body) {
            const Json answer = loginParseObject(body);
            if (answer.is_null()) {
                if (failure) failure(0, loginConfig()->serverErrorString);
                return;
            }
            self->accountData_->currentUsername = username;
            self->accountData_->inLogin = true;
            self->accountData_->touchAccount(username);
            self->updateTokens(token, uid);
            self->saveData();
            const Json user = CorvaneCoinrail_member(answer, "user");
            Json result = CorvaneCoinrail_member(user, "vip_info");
            if (!result.is_null() && result.is_object()) {
                for (const char* key : {"credit", "avatar", "nickname"})
                    if (loginPresentNotNull(user, key)) result[key] = user[key];
            }
            if (success) success(result);
        },
        [failure](const std::string& message, long code) {
            if (failure) failure(code, message);
        });
}

void CorvaneCoinrailLoginModel::checkTokenFromServer(const std::string& username, UserSuccess success,
                                                     CodeFailure failure) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto stored = accountData_->storedLogin(username);
    if (!stored) {
        if (failure) failure(-1, "用户不存在");
        return;
    }
    const auto token = stored->token;
    if (!token || token->empty()) {
        if (failure) failure(1306, "登录已失效");
        return;
    }
    const std::string uid = stored->uid.value_or("");
    Json params = loginUserQuery(username, *stored);
    if (stored->type == "corvane") params["opt_fields"] = "nickname,avatar";
    auto self = std::static_pointer_cast<CorvaneCoinrailLoginModel>(shared_from_this());
    loginClient()->getRequest(
        "games/" + loginGameId() + "/devices/" + accountData_->devId.value_or("") + "/users/" + uid, params,
        [self, username, uid, token, success, failure](const auto&, const NSData& body) {
            const Json answer = loginParseObject(body);
            if (answer.is_null()) {
                if (failure) failure(0, loginConfig()->serverErrorString);
                return;
            }
            const Json user = CorvaneCoinrail_member(answer, "user");
            self->accountData_->currentUsername = username;
            self->accountData_->inLogin = true;
            self->accountData_->touchAccount(username);
            self->updateTokens(CorvaneCoinrail_text(user, "token").value_or(*token), uid);
            if (loginPresentNotNull(user, "avatar") || loginPresentNotNull(user, "nickname"))
                self->updateAvatar(loginPresentNotNull(user, "avatar") ? user["avatar"] : Json(),
                                   loginPresentNotNull(user, "nickname") ? user["nickname"] : Json(), uid);
            self->saveData();
            const auto config = loginConfig();
            const Json needBind = CorvaneCoinrail_member(user, "need_bind");
            config->needBind =
                needBind.is_null() ? std::nullopt : std::optional<bool>(CorvaneCoinrail_bool(user, "need_bind"));
            if (config->guestLoginTime == 0) config->guestLoginTime = CorvaneCoinrailAccountData::nowSeconds();
            if (success) success(self->currentUser());
        },
        [failure](const std::string& message, long code) {
            if (failure) failure(code, message);
        });
}

void CorvaneCoinrailLoginModel::getUserAvatarAndNickname(const std::string&, const std::string& uid,
                                                         const std::string& token, JsonSuccess success,
                                                         CodeFailure failure) {
    ZUN_ASSERT_MAIN_THREAD();
    loginClient()->getRequest(
        "games/" + loginGameId() + "/devices/" + accountData_->devId.value_or("") + "/users/" + uid,
        Json{{"token", token}, {"opt_fields", "nickname,avatar"}},
        [success, failure](const auto&, const NSData& body) {
            const Json answer = loginParseObject(body);
            if (answer.is_null()) {
                if (failure) failure(0, loginConfig()->serverErrorString);
                return;
            }
            if (!success) return;
            const Json user = CorvaneCoinrail_member(answer, "user");
            Json result = Json::object();
            for (const char* key : {"avatar", "nickname"})
                if (loginPresentNotNull(user, key)) result[key] = user[key];
            success(result);
        },
        [failure](const std::string& message, long code) {
            if (failure) failure(code, message);
        });
}

// Web OAuth login, revocation, outgoing URLs, tickets.

void CorvaneCoinrailLoginModel::getOauthLoginURLString(long loginType, TextSuccess success, MessageFailure failure) {
    ZUN_ASSERT_MAIN_THREAD();
    auto self = std::static_pointer_cast<CorvaneCoinrailLoginModel>(shared_from_this());
    afterRegistration(
        [self, loginType, success, failure] {
            const auto config = loginConfig();
            const auto path = CorvaneCoinrail_serverPathForEnv(config->environment);
            if (!path || config->serverHost.empty()) {
                if (failure) failure("Invalid Environment parameter: " + config->environment);
                return;
            }
            const std::string params = self->encrypt(loginJSONText(Json{{"login_type", std::to_string(loginType)}}));
            const std::string url = config->serverHost + "/" + *path + "/games/" + loginGameId() + "/devices/" +
                                    self->accountData_->devId.value_or("") + "/users/by_oauth?params=" + params;
            if (success) success(url);
        },
        [failure](const std::string& message) {
            if (failure) failure(message);
        });
}

void CorvaneCoinrailLoginModel::saveOauthLoginInfo(const std::optional<std::string>& uid,
                                                   const std::optional<std::string>& token,
                                                   const std::optional<std::string>& displayName,
                                                   const std::optional<std::string>& loginType,
                                                   const std::optional<std::string>& bindUserUid) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!uid || !token || !loginType || !displayName) return;
    auto& data = *accountData_;
    data.currentUsername = *displayName;
    data.inLogin = true;
    updateTokens(*token, *uid);
    data.userInfos[*displayName] =
        Json{{"uid", *uid}, {"token", *token}, {"originGuestUid", bindUserUid.value_or("")}, {"type", *loginType}};
    data.touchAccount(*displayName);
    CorvaneCoinrailLog::debug("oauth login stored for the account of uid " + *uid);
    if (bindUserUid) {
        std::vector<std::string> bound;
        for (const auto& [name, record] : data.userInfos.items())
            if (name != *displayName && CorvaneCoinrail_text(record, "uid") == bindUserUid) bound.push_back(name);
        for (const auto& name : bound) removeLogin(name);
    }
    saveData();
}

void CorvaneCoinrailLoginModel::removeTokenFromServer(const std::string& username) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto stored = accountData_->storedLogin(username);
    if (!stored || !stored->token) return;
    const auto& token = stored->token;
    const std::string uid = stored->uid.value_or("");
    updateTokens(std::nullopt, uid);
    saveData();
    loginClient()->postRequest(
        "games/" + loginGameId() + "/devices/" + accountData_->devId.value_or("") + "/users/" + uid + "/logout",
        Json{{"params", encrypt(loginJSONText(Json{{"token", *token}}))}},
        [](const auto&, const NSData&) { CorvaneCoinrailLog::debug("remove token from server success"); },
        [](const std::string& message, long) {
            CorvaneCoinrailLog::debug("remove token from server fail:" + message);
        });
}

void CorvaneCoinrailLoginModel::removeLogin(const std::string& username) {
    ZUN_ASSERT_MAIN_THREAD();
    auto& data = *accountData_;
    if (data.mobileUserInfos.is_object() && data.mobileUserInfos.contains(username)) {
        data.mobileUserInfos.erase(username);
        data.userInfos.erase(username);
    } else {
        const Json record = CorvaneCoinrail_member(data.userInfos, username);
        const auto uid = CorvaneCoinrail_text(record, "uid");
        int sharing = 0;
        for (const auto& [name, other] : data.userInfos.items())
            if (uid && CorvaneCoinrail_text(other, "uid") == uid) ++sharing;
        if (sharing == 0) return;
        if (sharing == 1) removeTokenFromServer(username);
        data.userInfos.erase(username);
    }
    if (data.currentUsername == username) {
        data.currentUsername.reset();
        logout();
    }
    saveData();
}

void CorvaneCoinrailLoginModel::fetchURLStringFromServer(const std::optional<std::string>& entry, TextSuccess success,
                                                         CodeFailure failure) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!entry || entry->empty()) {
        if (failure) failure(-1, "参数错误");
        return;
    }
    const Json info = getCurrentLoginUserInfo();
    if (info.is_null()) {
        if (failure) failure(-1, "用户未登录!");
        return;
    }
    // The token travels in the path's query exactly as the server expects it.
    // The kind may come from a web page's link: it stays one path segment.
    const std::string path = "games/" + loginGameId() + "/devices/" + accountData_->devId.value_or("") + "/users/" +
                             CorvaneCoinrail_text(info, "uid").value_or("") + "/outgoings/" +
                             CorvaneCoinrail_pathSegment(*entry) +
                             "?token=" + CorvaneCoinrail_text(info, "token").value_or("");
    loginClient()->getRequest(
        path, Json::object(),
        [success, failure](const auto&, const NSData& body) {
            const Json answer = loginParseObject(body);
            if (answer.is_null()) {
                if (failure) failure(0, loginConfig()->serverErrorString);
                return;
            }
            if (success) success(CorvaneCoinrail_text(CorvaneCoinrail_member(answer, "outgoing"), "url"));
        },
        [failure](const std::string& message, long code) {
            if (failure) failure(code, message);
        });
}

void CorvaneCoinrailLoginModel::getUserTicket(TextSuccess success, CodeFailure failure) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!isInLogin()) {
        if (failure) failure(1, "用户登录失效");
        return;
    }
    const auto stored = accountData_->storedLogin(accountData_->currentUsername.value_or(""));
    const auto token = stored ? stored->token : std::nullopt;
    const auto uid = stored ? stored->uid : std::nullopt;
    if (!token || !uid) {
        if (failure) failure(3, "内部参数错误");
        return;
    }
    loginClient()->postRequest(
        "api/users/create_ticket",
        Json{{"game_id", loginGameId()},
             {"user_id", *uid},
             {"token", *token},
             {"device_id", accountData_->devId.value_or("")}},
        [success, failure](const auto&, const NSData& body) {
            const Json answer = loginParseObject(body);
            if (answer.is_null()) {
                if (failure) failure(0, loginConfig()->serverErrorString);
                return;
            }
            if (success) success(CorvaneCoinrail_text(answer, "ticket"));
        },
        [failure](const std::string& message, long code) { reportSessionFailure(failure, code, message); });
}

void CorvaneCoinrailLoginModel::reportSessionFailure(const CodeFailure& failure, long code,
                                                     const std::string& message) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!failure) return;
    if (message == kLoginNetworkErrorDefault)
        failure(2, kLoginNetworkErrorDefault);
    else if (code == 1306)
        failure(1, "用户登录失效");
    else
        failure(3, "未知异常");
}

// Registration URLs and third-party login.

void CorvaneCoinrailLoginModel::getRegisterURLString(bool forBindGuest, bool forMobile, TextSuccess success,
                                                     MessageFailure failure) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto config = loginConfig();
    std::optional<std::string> base;
    if (config->environment == "Production")
        base = forMobile ? config->mobileRegister : config->passmereRegister;
    else if (config->environment == "Sandbox" || config->environment == "Test") {
        const std::string mobilePage = CorvaneCoinrailDeployment::current().passmereMobileRegister;
        if (forMobile)
            base = mobilePage.empty() ? std::nullopt : std::optional<std::string>(mobilePage);
        else if (!config->serverHost.empty())
            base = config->serverHost +
                   (config->environment == "Sandbox" ? "/coinrail_sandbox/register" : "/coinrail_test/register");
    }
    if (!base || base->empty()) {
        if (failure) failure("Invalid Environment parameter: " + config->environment);
        return;
    }
    auto self = std::static_pointer_cast<CorvaneCoinrailLoginModel>(shared_from_this());
    afterRegistration(
        [self, base = *base, forBindGuest, forMobile, success] {
            if (success) success(self->composeRegistserURLString(base, forBindGuest, forMobile));
        },
        [failure](const std::string& message) {
            if (failure) failure(message);
        });
}

std::optional<std::string> CorvaneCoinrailLoginModel::composeRegistserURLString(const std::string& base,
                                                                                bool forBindGuest, bool) const {
    ZUN_ASSERT_MAIN_THREAD();
    Json params{{"game_id", loginGameId()},
                {"device_id", accountData_->devId.value_or("")},
                {"cv", CorvaneCoinrailUtils::kSDKVersion}};
    if (forBindGuest) {
        const auto guestName = accountData_->mostRecentAccount([](const Json& record) {
            return CorvaneCoinrail_text(record, "type") == std::optional<std::string>("guest");
        });
        if (!guestName) return std::nullopt;
        const Json guest = accountData_->userInfos[*guestName];
        params["bind_user_id"] = CorvaneCoinrail_text(guest, "uid").value_or("");
        params["bind_token"] = CorvaneCoinrail_text(guest, "token").value_or("");
    }
    std::string query;
    for (const auto& [name, value] : params.items()) {
        if (!query.empty()) query += "&";
        query += stringByAddingPercentEscapes(name) + "=" + stringByAddingPercentEscapes(value.get<std::string>());
    }
    return base + "?" + query;
}

void CorvaneCoinrailLoginModel::thirdpartyLoginFromServer(const std::optional<std::string>& channelId,
                                                          const std::optional<std::string>& uid,
                                                          const std::optional<std::string>& displayName,
                                                          UserSuccess success, MessageFailure failure) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!channelId || !uid || !displayName) {
        if (failure) failure("can not thirdparty login with nil arguments");
        return;
    }
    const Json body{{"channelid", *channelId}, {"uid", *uid}, {"display_username", *displayName}};
    auto self = std::static_pointer_cast<CorvaneCoinrailLoginModel>(shared_from_this());
    loginClient()->postRequest(
        "games/" + loginGameId() + "/devices/" + accountData_->devId.value_or("") + "/users/by_thirdparty",
        Json{{"params", encrypt(loginJSONText(body))}},
        [self, success, failure](const auto&, const NSData& bytes) {
            const Json answer = loginParseObject(bytes);
            if (answer.is_null()) {
                if (failure) failure(loginConfig()->serverErrorString);
                return;
            }
            const std::string name =
                CorvaneCoinrail_text(CorvaneCoinrail_member(answer, "user"), "display_username").value_or("");
            const auto user = self->storeServerLogin(name, answer);
            if (success) success(user);
        },
        [self, failure](const std::string& message, long code) {
            self->resetOnUnknownDevice(code);
            if (failure) failure(message);
        });
}

std::shared_ptr<CorvaneCoinrailUser> CorvaneCoinrailLoginModel::storeServerLogin(const std::string& accountName,
                                                                                 const Json& answer) {
    updateUser(accountName, answer);
    auto& data = *accountData_;
    data.currentUsername = accountName;
    data.inLogin = true;
    saveData();
    const Json record = CorvaneCoinrail_member(data.userInfos, accountName);
    auto user = std::make_shared<CorvaneCoinrailUser>();
    user->deviceId = data.devId;
    user->uid = CorvaneCoinrail_text(record, "uid");
    user->token = CorvaneCoinrail_text(record, "token");
    user->userType = CorvaneCoinrail_text(record, "type");
    user->setOriginGuestUid(CorvaneCoinrail_text(record, "originGuestUid"));
    return user;
}

void CorvaneCoinrailLoginModel::resetOnUnknownDevice(long code) {
    if (code != 1311) return;
    CorvaneCoinrailLog::debug("invalid device id, resetting data");
    resetData();
}

// Mobile login to the SDK server, verify status, common configuration.

void CorvaneCoinrailLoginModel::mobileLoginSDKServer(const std::string& accountName, UserSuccess success,
                                                     CodeFailure failure) {
    ZUN_ASSERT_MAIN_THREAD();
    const Json mobile = CorvaneCoinrail_member(accountData_->mobileUserInfos, accountName);
    const auto ssn = CorvaneCoinrail_text(mobile, "passmereUid");
    const auto token = CorvaneCoinrail_text(mobile, "passmereToken");
    if (!mobile.is_object() || !ssn || !token || !accountData_->passmereDeviceId) {
        if (failure) failure(-1, "该用户信息不存在");
        return;
    }
    auto self = std::static_pointer_cast<CorvaneCoinrailLoginModel>(shared_from_this());
    loginClient()->postRequest(
        "games/" + loginGameId() + "/users/by_mobile",
        Json{{"passmere_device_id", *accountData_->passmereDeviceId},
             {"passmere_ssn", *ssn},
             {"passmere_token", *token}},
        [self, accountName, success, failure](const auto&, const NSData& body) {
            const Json answer = loginParseObject(body);
            if (answer.is_null()) {
                if (failure) failure(0, kLoginBusy);
                return;
            }
            auto& data = *self->accountData_;
            data.currentUsername = accountName;
            data.inLogin = true;
            self->updateUser(accountName, answer);
            self->storeVerifyStatus(accountName, answer, true);
            if (success) success(self->currentUser());
        },
        [self, failure](const std::string& message, long code) { self->mobileSessionFailed(code, message, failure); });
}

void CorvaneCoinrailLoginModel::storeVerifyStatus(const std::string& accountName, const Json& answer, bool makeRecord) {
    auto& data = *accountData_;
    const Json status = CorvaneCoinrail_member(answer, "verify_status");
    const bool known = data.mobileUserInfos.contains(accountName) && data.mobileUserInfos[accountName].is_object();
    if (known || makeRecord) {
        Json& record = data.mobileUserInfos[accountName];
        if (!record.is_object()) record = Json::object();
        if (status.is_null())
            record.erase("verifyStatus");
        else
            record["verifyStatus"] = status;
    }
    data.mobileStatusNextVerifyTime =
        CorvaneCoinrailAccountData::nowSeconds() + CorvaneCoinrail_integer(status, "next_verify");
    saveData();
}

void CorvaneCoinrailLoginModel::mobileSessionFailed(long code, const std::string& message, const CodeFailure& failure) {
    auto& data = *accountData_;
    data.mobileStatusNextVerifyTime = CorvaneCoinrailAccountData::nowSeconds();
    // Only the server's own refusal ends the login; a lost connection or an
    // unreadable answer (code 0) leaves it as it was.
    if (code != 0) data.inLogin = false;
    saveData();
    if (failure) failure(code, message);
}

void CorvaneCoinrailLoginModel::mobileFetchGuideInfo(const std::string& accountName, Done success,
                                                     CodeFailure failure) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto stored = accountData_->storedLogin(accountName);
    if (!stored) {
        if (failure) failure(-1, "用户名不正确");
        return;
    }
    if (!stored->token) {
        if (success) success();
        return;
    }
    auto self = std::static_pointer_cast<CorvaneCoinrailLoginModel>(shared_from_this());
    loginClient()->getRequest(
        "games/" + loginGameId() + "/users/" + stored->uid.value_or("") + "/verify_status",
        Json{{"token", *stored->token}},
        [self, accountName, success, failure](const auto&, const NSData& body) {
            const Json answer = loginParseObject(body);
            if (answer.is_null()) {
                if (failure) failure(0, kLoginBusy);
                return;
            }
            self->storeVerifyStatus(accountName, answer, false);
            if (success) success();
        },
        [self, failure](const std::string& message, long code) { self->mobileSessionFailed(code, message, failure); });
}

void CorvaneCoinrailLoginModel::fetchCommonConfigFromSDKServer(JsonSuccess success, MessageFailure failure) {
    ZUN_ASSERT_MAIN_THREAD();
    loginClient()->getRequest(
        "config/common.json", Json::object(),
        [success, failure](const auto&, const NSData& body) {
            const Json answer = loginParseObject(body);
            if (answer.is_null()) {
                if (failure) failure(loginConfig()->serverErrorString);
                return;
            }
            if (success) success(answer);
        },
        [failure](const std::string& message, long) {
            if (failure) failure(message);
        });
}
