// The login model's microblog calls to the SDK server: the token exchange of
// the single sign-on and the friend look-up.
#include <nlohmann/json.hpp>

#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailAccountData.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailConfig.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailHTTPClient.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailUtils.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailLoginModel.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailUser.h"

namespace {

std::shared_ptr<CorvaneCoinrailHTTPClient> weiboLoginClient() {
    return CorvaneCoinrailHTTPClient::sharedClientInEnvironment(CorvaneCoinrailConfig::sharedInstance()->environment);
}

}  // namespace

void CorvaneCoinrailLoginModel::exchangeWeiboTokenFromServer(const std::optional<std::string>& weiboUid,
                                                             const std::optional<std::string>& token,
                                                             UserSuccess success, MessageFailure failure) {
    auto self = std::static_pointer_cast<CorvaneCoinrailLoginModel>(shared_from_this());
    afterRegistration([self, weiboUid, token, success,
                       failure] { self->exchangeWeiboTokenFromServerIntern(weiboUid, token, success, failure); },
                      [failure](const std::string& message) {
                          if (failure) failure(message);
                      });
}

void CorvaneCoinrailLoginModel::exchangeWeiboTokenFromServerIntern(const std::optional<std::string>& weiboUid,
                                                                   const std::optional<std::string>& token,
                                                                   UserSuccess success, MessageFailure failure) {
    if (!weiboUid || !token) {
        if (failure) failure("can not exchange weibo token with nil arguments");
        return;
    }
    const auto config = CorvaneCoinrailConfig::sharedInstance();
    auto self = std::static_pointer_cast<CorvaneCoinrailLoginModel>(shared_from_this());
    weiboLoginClient()->postRequest(
        "games/" + config->gameId.value_or("") + "/devices/" + accountData_->devId.value_or("") +
            "/users/by_oauth/weibo",
        Json{{"ext_user_id", *weiboUid}, {"ext_access_token", *token}},
        [self, success, failure](const auto&, const NSData& body) {
            const Json answer = CorvaneCoinrail_JSONObjectWithData(body);
            if (!answer.is_object()) {
                if (failure) failure(CorvaneCoinrailConfig::sharedInstance()->serverErrorString);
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

void CorvaneCoinrailLoginModel::getWeiboFriendsList(const std::optional<std::string>& uid,
                                                    const std::optional<std::string>& token, const Json& friendInfos,
                                                    std::function<void(const Json& answers)> success,
                                                    MessageFailure failure) {
    if (!uid || !token) {
        if (failure) failure("can not get weibo friends list with nil arguments");
        return;
    }
    const auto config = CorvaneCoinrailConfig::sharedInstance();
    const Json items = friendInfos.is_array() ? friendInfos : Json::array();
    weiboLoginClient()->postRequest(
        "api/friends/sync/sina_weibo",
        Json{{"game_id", config->gameId.value_or("")},
             {"user_id", *uid},
             {"token", *token},
             {"device_id", accountData_->devId.value_or("")},
             {"friends_data", items.dump(2, ' ', false, Json::error_handler_t::replace)}},
        [success, failure](const auto&, const NSData& body) {
            const Json answer = CorvaneCoinrail_JSONObjectWithData(body);
            if (!answer.is_object()) {
                if (failure) failure(CorvaneCoinrailConfig::sharedInstance()->serverErrorString);
                return;
            }
            if (success) success(CorvaneCoinrail_member(answer, "friend_suggestions"));
        },
        [failure](const std::string& message, long) {
            if (failure) failure(message);
        });
}
