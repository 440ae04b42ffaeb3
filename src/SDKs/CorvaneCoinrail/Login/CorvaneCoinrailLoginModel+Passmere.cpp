// The login model's account-server operations: mobile registration and
// logins, token checks, account state, security e-mail and tickets.
#include <nlohmann/json.hpp>

#include "Platform/Foundation/NSStringUnicode.h"
#include "Platform/Foundation/PlatformNumberText.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailAccountData.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailConfig.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailDeployment.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailHTTPClient.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailLog.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailUtils.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailLoginModel.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailMobileErrorParser.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailTracer.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailUser.h"

namespace {

const std::string kPassmereBusy = "服务器繁忙, 请稍候再试";

std::optional<std::string> passmereToken(const Json& mobileUserInfos, const std::string& name) {
    return CorvaneCoinrail_text(CorvaneCoinrail_member(mobileUserInfos, name), "passmereToken");
}

}  // namespace

std::string CorvaneCoinrailLoginModel::passmereValue(const std::string& value) {
    std::string out;
    static constexpr char digits[] = "0123456789ABCDEF";
    for (const unsigned char c : value) {
        if (c == '%' || c == '&' || c == '=' || c == '+' || c < 0x20 || c == 0x7F) {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::optional<Json> CorvaneCoinrailLoginModel::pairsFromReplyMessage(const std::string& text) {
    // The whole message must be UTF-8, also the pieces that give no pair.
    if (!isValidUTF8(text)) return std::nullopt;
    Json pairs = Json::object();
    std::size_t start = 0;
    while (start <= text.size()) {
        auto end = text.find('&', start);
        if (end == std::string::npos) end = text.size();
        const std::string piece = text.substr(start, end - start);
        const auto eq = piece.find('=');
        if (eq != std::string::npos) {
            const auto next = piece.find('=', eq + 1);
            pairs[piece.substr(0, eq)] =
                piece.substr(eq + 1, next == std::string::npos ? std::string::npos : next - eq - 1);
        }
        start = end + 1;
    }
    return pairs;
}

std::optional<Json> CorvaneCoinrailLoginModel::decryptMsgFromPassmereServer(
    const std::optional<std::string>& hex) const {
    if (!hex) return std::nullopt;
    const auto text = decrypt(*hex);
    if (!text) return std::nullopt;
    return pairsFromReplyMessage(*text);
}

void CorvaneCoinrailLoginModel::sendPassmereRequest(const PassmereCall& call,
                                                    std::function<void(const Json& reply)> onResult201,
                                                    std::function<bool(const Json& reply)> onOtherResult,
                                                    CodeFailure failure) {
    const std::string deviceId = accountData_->passmereDeviceId.value_or("");
    const Json parameters{{"id", deviceId}, {"params", encrypt(call.plain)}};
    if (call.methodNumber == 0) CorvaneCoinrailLog::debug("registration request sent");
    const Json traced{{"id", deviceId}, {"params", call.plain}};
    const std::string method = call.post ? "POST" : "GET";
    auto onSuccess = [call, traced, method, onResult201, onOtherResult, failure](const auto&, const NSData& body) {
        const Json reply = CorvaneCoinrail_JSONObjectWithData(body);
        if (!reply.is_object()) {
            if (failure) failure(0, kPassmereBusy);
            return;
        }
        if (!call.readsResult) {
            onResult201(reply);
            return;
        }
        const std::string result = CorvaneCoinrail_text(reply, "result").value_or("");
        if (result == "201") {
            onResult201(reply);
            return;
        }
        if (onOtherResult && onOtherResult(reply)) return;
        CorvaneCoinrailTracer::sharedInstance()->logMobileAPIExceptionWithURLString(call.path, method, traced, "200",
                                                                                    result);
        // The result's leading integer (saturating), 0 without one.
        const long code = PlatformNumberText::integerValue(result);
        if (failure) failure(code, CorvaneCoinrailMobileErrorParser::errorMessageForCode(result, call.methodNumber));
    };
    auto onFailure = [call, traced, method, failure](long status, const std::string& message) {
        auto tracer = CorvaneCoinrailTracer::sharedInstance();
        tracer->logMobileAPIExceptionWithURLString(call.path, method, traced, std::to_string(status), "");
        if (call.traceTransportTwice) tracer->logMobileAPIExceptionWithURLString(call.path, method, traced, "500", "");
        if (failure) failure(status, message);
    };
    auto client = CorvaneCoinrailPassmereHTTPClient::sharedClient();
    if (call.post)
        client->postRequest(call.path, parameters, std::move(onSuccess), std::move(onFailure));
    else
        client->getRequest(call.path, parameters, std::move(onSuccess), std::move(onFailure));
}

void CorvaneCoinrailLoginModel::mobileAccountRegisterWithPhoneNumber(
    const std::string& phone, Done success, std::function<void(const std::string&, const std::string&)> needUpSms,
    CodeFailure failure) {
    auto self = std::static_pointer_cast<CorvaneCoinrailLoginModel>(shared_from_this());
    afterRegistration(
        [self, phone, success, needUpSms, failure] {
            self->sendPassmereRequest(
                {"/interfaces/yd/login1.do", "mobile=" + passmereValue(phone), 0},
                [success](const Json&) {
                    if (success) success();
                },
                [needUpSms](const Json& reply) {
                    if (CorvaneCoinrail_text(reply, "result") != std::optional<std::string>("411")) return false;
                    if (needUpSms)
                        needUpSms(CorvaneCoinrail_text(reply, "code").value_or(""),
                                  CorvaneCoinrail_text(reply, "number").value_or(""));
                    return true;
                },
                failure);
        },
        [failure](const std::string& message) {
            if (failure) failure(0, message);
        });
}

void CorvaneCoinrailLoginModel::finishMobileLogin(const Json& reply, MobileLoginSuccess success, CodeFailure failure) {
    const auto message = decryptMsgFromPassmereServer(CorvaneCoinrail_text(reply, "msg"));
    const auto name = message ? CorvaneCoinrail_text(*message, "ydAccount") : std::nullopt;
    const auto ssn = message ? CorvaneCoinrail_text(*message, "ssn") : std::nullopt;
    const auto token = message ? CorvaneCoinrail_text(*message, "token") : std::nullopt;
    if (!name || !ssn || !token) {
        if (failure) failure(0, kPassmereBusy);
        return;
    }
    auto& data = *accountData_;
    data.currentUsername = *name;
    const auto stored = data.storedLogin(*name);
    const Json oldMobile = CorvaneCoinrail_member(data.mobileUserInfos, *name);
    const bool needSDKLogin = !(stored && stored->token && CorvaneCoinrail_text(oldMobile, "passmereToken") == token);
    replaceOldMobileAccount(*name, *ssn);
    data.mobileUserInfos[*name] = Json{{"passmereUid", *ssn}, {"passmereToken", *token}};
    if (!stored) data.userInfos[*name] = Json{{"type", "mobile"}};
    data.touchAccount(*name);
    saveData();
    if (success) success(currentUser(), needSDKLogin);
}

void CorvaneCoinrailLoginModel::mobileAccountCheckAuthCodeWithPhoneNumber(const std::string& phone,
                                                                          const std::string& smscode,
                                                                          MobileLoginSuccess success,
                                                                          CodeFailure failure) {
    auto self = std::static_pointer_cast<CorvaneCoinrailLoginModel>(shared_from_this());
    afterRegistration(
        [self, phone, smscode, success, failure] {
            self->sendPassmereRequest(
                {"/interfaces/yd/login2.do", "smscode=" + passmereValue(smscode) + "&mobile=" + passmereValue(phone),
                 1},
                [self, success, failure](const Json& reply) { self->finishMobileLogin(reply, success, failure); },
                nullptr, failure);
        },
        [failure](const std::string& message) {
            if (failure) failure(0, message);
        });
}

void CorvaneCoinrailLoginModel::mobilePasswordLoginWithPhoneNumber(const std::string& phone,
                                                                   const std::string& password,
                                                                   MobileLoginSuccess success, CodeFailure failure) {
    auto self = std::static_pointer_cast<CorvaneCoinrailLoginModel>(shared_from_this());
    sendPassmereRequest(
        {"/interfaces/yd/pwdlogin.do",
         "password=" + CorvaneCoinrailUtils::md5Digest(password) + "&mobile=" + passmereValue(phone), 3},
        [self, success, failure](const Json& reply) { self->finishMobileLogin(reply, success, failure); }, nullptr,
        failure);
}

void CorvaneCoinrailLoginModel::mobileSetPassword(const std::string& password, const std::string& accountName,
                                                  const std::string& ticket, Done success, CodeFailure failure) {
    const auto token = passmereToken(accountData_->mobileUserInfos, accountName);
    if (!token) {
        if (failure) failure(0, "帐号名错误");
        return;
    }
    PassmereCall call{"/interfaces/yd/setPass.do",
                      "token=" + passmereValue(*token) + "&pass=" + CorvaneCoinrailUtils::md5Digest(password) +
                          "&passwordLevel=1&ticket=" + passmereValue(ticket),
                      2};
    call.traceTransportTwice = true;
    sendPassmereRequest(
        call,
        [success](const Json&) {
            if (success) success();
        },
        nullptr, failure);
}

void CorvaneCoinrailLoginModel::replaceOldMobileAccount(const std::string& accountName, const std::string& ssn) {
    auto& data = *accountData_;
    std::optional<std::string> stale;
    for (const auto& [name, record] : data.mobileUserInfos.items()) {
        if (name != accountName && CorvaneCoinrail_text(record, "passmereUid") == ssn) {
            stale = name;
            break;
        }
    }
    if (!stale) return;
    data.mobileUserInfos.erase(*stale);
    data.userInfos.erase(*stale);
}

void CorvaneCoinrailLoginModel::mobileCheckToken(const std::string& accountName, MobileLoginSuccess success,
                                                 CodeFailure failure) {
    const auto token = passmereToken(accountData_->mobileUserInfos, accountName);
    if (!token) {
        if (failure) failure(0, "帐号名错误");
        return;
    }
    auto self = std::static_pointer_cast<CorvaneCoinrailLoginModel>(shared_from_this());
    sendPassmereRequest(
        {"/interfaces/yd/checkToken.do", "token=" + passmereValue(*token), 4},
        [self, success, failure](const Json& reply) {
            const auto message = self->decryptMsgFromPassmereServer(CorvaneCoinrail_text(reply, "msg"));
            const auto name = message ? CorvaneCoinrail_text(*message, "ydAccount") : std::nullopt;
            if (!name) {
                if (failure) failure(0, kPassmereBusy);
                return;
            }
            auto& data = *self->accountData_;
            data.currentUsername = *name;
            const auto stored = data.storedLogin(*name);
            const auto sdkToken = stored ? stored->token : std::nullopt;
            if (sdkToken) data.inLogin = true;
            self->saveData();
            const bool needSDKLogin = !sdkToken || sdkToken->empty();
            if (success) success(self->currentUser(), needSDKLogin);
        },
        nullptr,
        // A lost connection or a server in trouble says nothing about the
        // token: the SDK login stays as it is.
        failure);
}

void CorvaneCoinrailLoginModel::mobileQueryAccountStats(const std::string& accountName, JsonSuccess success,
                                                        CodeFailure failure) {
    const auto token = passmereToken(accountData_->mobileUserInfos, accountName);
    if (!token) {
        if (failure) failure(-1, "帐号不存在");
        return;
    }
    auto self = std::static_pointer_cast<CorvaneCoinrailLoginModel>(shared_from_this());
    afterRegistration(
        [self, token, success, failure] {
            self->sendPassmereRequest(
                {"/interfaces/yd/queryYdAccountStateForClient.do", "token=" + passmereValue(*token), 5},
                [success](const Json& reply) {
                    if (success) success(reply);
                },
                nullptr, failure);
        },
        [failure](const std::string& message) {
            if (failure) failure(0, message);
        });
}

void CorvaneCoinrailLoginModel::mobileCheckIfBindEmail(const std::string& accountName, const std::string& email,
                                                       BoolSuccess success, CodeFailure failure) {
    mobileQueryAccountStats(
        accountName,
        [email, success](const Json& reply) {
            const Json secu = CorvaneCoinrail_member(reply, "secuEmail");
            const bool bound = secu.is_object() && CorvaneCoinrail_text(secu, "email") == email &&
                               CorvaneCoinrail_bool(secu, "active");
            if (success) success(bound);
        },
        failure);
}

void CorvaneCoinrailLoginModel::mobileCheckIfAccountExist(const std::string& phone, BoolSuccess success,
                                                          CodeFailure failure) {
    auto self = std::static_pointer_cast<CorvaneCoinrailLoginModel>(shared_from_this());
    afterRegistration(
        [self, phone, success, failure] {
            self->sendPassmereRequest(
                {"/interfaces/yd/check.do", "mobile=" + passmereValue(phone), 6},
                [success](const Json& reply) {
                    if (success) success(CorvaneCoinrail_bool(reply, "exist"));
                },
                nullptr, failure);
        },
        [failure](const std::string& message) {
            if (failure) failure(0, message);
        });
}

void CorvaneCoinrailLoginModel::mobileCheckStatusForPhoneNumber(const std::string& phone, JsonSuccess success,
                                                                CodeFailure failure) {
    auto self = std::static_pointer_cast<CorvaneCoinrailLoginModel>(shared_from_this());
    afterRegistration(
        [self, phone, success, failure] {
            PassmereCall call{"/interfaces/yd/checkAccountState.do", "mobile=" + passmereValue(phone), 9};
            call.post = true;
            self->sendPassmereRequest(
                call,
                [success](const Json& reply) {
                    if (success) success(reply);
                },
                nullptr, failure);
        },
        [failure](const std::string& message) {
            if (failure) failure(0, message);
        });
}

void CorvaneCoinrailLoginModel::mobileAddSecuEmail(const std::string& email, const std::string& accountName, bool force,
                                                   Done success, CodeFailure failure) {
    const auto token = passmereToken(accountData_->mobileUserInfos, accountName);
    if (!token) {
        if (failure) failure(-1, "用户名错误");
        return;
    }
    sendPassmereRequest(
        {"/interfaces/yd/addSecuEmail.do",
         "token=" + passmereValue(*token) + "&email=" + passmereValue(email) + "&force=" + (force ? "true" : "false"),
         7},
        [success](const Json&) {
            if (success) success();
        },
        nullptr, failure);
}

void CorvaneCoinrailLoginModel::mobileExchangeTicketByToken(const std::string& token, TextSuccess success,
                                                            CodeFailure failure) {
    auto self = std::static_pointer_cast<CorvaneCoinrailLoginModel>(shared_from_this());
    afterRegistration(
        [self, token, success, failure] {
            PassmereCall call{"/interfaces/mobileapp/exchangeTicketByMobToken.do", "token=" + passmereValue(token), -1};
            call.readsResult = false;
            self->sendPassmereRequest(
                call,
                [self, success, failure](const Json& reply) {
                    const auto hex = CorvaneCoinrail_text(reply, "ticket");
                    const auto ticket = hex ? self->decrypt(*hex) : std::nullopt;
                    if (!ticket) {
                        if (failure) failure(0, kPassmereBusy);
                        return;
                    }
                    if (success) success(ticket);
                },
                nullptr, failure);
        },
        [failure](const std::string& message) {
            if (failure) failure(0, message);
        });
}

void CorvaneCoinrailLoginModel::fetchURLStringForMobileWebEntry(const std::optional<std::string>& module,
                                                                const std::optional<std::string>&, TextSuccess success,
                                                                CodeFailure failure) {
    const auto token = passmereToken(accountData_->mobileUserInfos, accountData_->currentUsername.value_or(""));
    if (!token) {
        if (failure) failure(-1, "帐号不存在");
        return;
    }
    auto self = std::static_pointer_cast<CorvaneCoinrailLoginModel>(shared_from_this());
    mobileExchangeTicketByToken(
        *token,
        [self, token, module, success](const std::optional<std::string>& ticket) {
            const auto deployment = CorvaneCoinrailDeployment::current();
            const auto config = CorvaneCoinrailConfig::sharedInstance();
            const Json entry{{"module", module.value_or("")},
                             {"id", self->accountData_->passmereDeviceId.value_or("")},
                             {"params", self->encrypt("token=" + *token)}};
            const std::string entryURL = deployment.passmereSecurityRoot + "/yd/appin?" +
                                         CorvaneCoinrailUtils::queryStringFromDict(entry).value_or("");
            const Json login{{"ticket", ticket.value_or("")},
                             {"url", entryURL},
                             {"url2", deployment.passmereSecurityRoot + "/yd/sorry"},
                             {"product", config->passmereProduct.value_or("")},
                             {"modules", module.value_or("")},
                             {"domains", deployment.passmereCookieDomain}};
            if (success)
                success(deployment.passmereSecureRoot + "/services/ticketlogin?" +
                        CorvaneCoinrailUtils::queryStringFromDict(login).value_or(""));
        },
        failure);
}

std::string CorvaneCoinrailLoginModel::composeURLStringForMobileWebEntry(const std::string& module) {
    return CorvaneCoinrailDeployment::current().passmereSecurityRoot + "/yd/welcome?module=" + module;
}
