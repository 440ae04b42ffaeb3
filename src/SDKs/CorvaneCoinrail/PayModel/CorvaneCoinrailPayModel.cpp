#include "SDKs/CorvaneCoinrail/PayModel/CorvaneCoinrailPayModel.h"

#include <cmath>
#include <mutex>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/NSURLResponse.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/ThirdParty/Alipay/PlatformAlipayClient.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailConfig.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailDeployment.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailHTTPClient.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailLog.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailUtils.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailLoginModel.h"
#include "SDKs/CorvaneCoinrail/PayModel/CorvaneCoinrailPayRecords.h"
#include "Support/HTTP/HTTPRequestOperation.h"
#include "Support/HTTP/HTTPRequestOperationManager.h"
#include "Support/HTTP/HTTPResponseSerializer.h"

namespace {

std::shared_ptr<CorvaneCoinrailConfig> payModelConfig() {
    return CorvaneCoinrailConfig::sharedInstance();
}

// "<server host>/<environment path>", when both are usable and the host is
// one of the SDK's own servers.
std::optional<std::string> payModelRoot() {
    const auto config = payModelConfig();
    const auto path = CorvaneCoinrail_serverPathForEnv(config->environment);
    if (!path || config->serverHost.empty() || !CorvaneCoinrailIsSDKServerURL(config->serverHost)) return std::nullopt;
    return config->serverHost + "/" + *path;
}

// Without the SDK's server: the log says so, the player reads the SDK's own
// server-error text.
void payModelRefuseUnconfigured(const CorvaneCoinrailPayModel::MessageFailure& failure) {
    CorvaneCoinrailLog::always(std::string("payment request not sent: ") +
                               CorvaneCoinrailHTTPClient::kNotConfiguredRefusal);
    if (failure)
        dispatch_async(dispatch_get_main_queue(),
                       [failure, message = payModelConfig()->serverErrorString] { failure(message); });
}

std::string payModelGame() {
    return CorvaneCoinrail_pathSegment(payModelConfig()->gameId.value_or(""));
}

// The login's device id and token as the server reads them ("id", "token");
// none without a login.
std::optional<Json> payModelCredentials() {
    const Json info = CorvaneCoinrailLoginModel::sharedModel()->getCurrentLoginUserInfo();
    if (!info.is_object()) return std::nullopt;
    return Json{{"id", CorvaneCoinrail_text(info, "deviceId").value_or("")},
                {"token", CorvaneCoinrail_text(info, "token").value_or("")}};
}

std::shared_ptr<CorvaneCoinrailHTTPClient> payModelClient() {
    return CorvaneCoinrailHTTPClient::sharedClientInEnvironment(payModelConfig()->environment);
}

// The client's success path: a JSON object goes on, anything else fails with
// the configuration's server-error text.
CorvaneCoinrailHTTPClient::SDKSuccess payModelObjectReply(std::function<void(const Json&)> onObject,
                                                          CorvaneCoinrailPayModel::MessageFailure failure) {
    return [onObject = std::move(onObject), failure](const std::shared_ptr<HTTPRequestOperation>&, const NSData& body) {
        const Json reply = CorvaneCoinrail_JSONObjectWithData(body);
        if (reply.is_object()) {
            onObject(reply);
            return;
        }
        if (failure) failure(payModelConfig()->serverErrorString);
    };
}

CorvaneCoinrailHTTPClient::SDKFailure payModelMessage(CorvaneCoinrailPayModel::MessageFailure failure) {
    return [failure](const std::string& message, long) {
        if (failure) failure(message);
    };
}

}  // namespace

std::shared_ptr<CorvaneCoinrailPayModel> CorvaneCoinrailPayModel::sharedModel() {
    ZUN_ASSERT_MAIN_THREAD();
    static std::once_flag once;
    static std::shared_ptr<CorvaneCoinrailPayModel> shared;
    std::call_once(once, [] { shared = std::make_shared<CorvaneCoinrailPayModel>(); });
    return shared;
}

CorvaneCoinrailPayModel::CorvaneCoinrailPayModel() : signedRequests_(HTTPRequestOperationManager::manager()) {
    signedRequests_->setResponseSerializer(HTTPResponseSerializer::serializer());
}

CorvaneCoinrailPayModel::~CorvaneCoinrailPayModel() = default;

void CorvaneCoinrailPayModel::fetchOrderInfo(const std::string& orderId, ReplySuccess success, MessageFailure failure) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto credentials = payModelCredentials();
    const auto root = payModelRoot();
    if (!credentials) {
        CorvaneCoinrailLog::debug("fetch order: nobody is logged in");
        return;
    }
    if (!root) {
        payModelRefuseUnconfigured(failure);
        return;
    }
    const std::string url =
        *root + "/games/" + payModelGame() + "/orders/" + CorvaneCoinrail_pathSegment(orderId) + "/init";
    payModelClient()->getRequest(url, *credentials,
                                 payModelObjectReply(
                                     [success](const Json& reply) {
                                         if (success) success(reply);
                                     },
                                     failure),
                                 payModelMessage(failure));
}

void CorvaneCoinrailPayModel::getUserEcardBalance(const std::string& price, BalanceSuccess success,
                                                  MessageFailure failure) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto credentials = payModelCredentials();
    if (!credentials) {
        CorvaneCoinrailLog::debug("e-card balance: nobody is logged in");
        return;
    }
    Json parameters = *credentials;
    parameters["price"] = price;
    payModelClient()->getRequest(
        "games/" + payModelGame() + "/pay_methods", parameters,
        payModelObjectReply(
            [success](const Json& reply) {
                const Json ecard = CorvaneCoinrail_member(CorvaneCoinrail_member(reply, "pay_methods"), "ecard");
                if (success) success(CorvaneCoinrail_integer(ecard, "balance"), CorvaneCoinrail_bool(ecard, "enabled"));
            },
            failure),
        payModelMessage(failure));
}

void CorvaneCoinrailPayModel::prepareForAlipay(const std::string& orderId, ReplySuccess success,
                                               MessageFailure failure) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto credentials = payModelCredentials();
    if (!credentials) {
        CorvaneCoinrailLog::debug("prepare for Alipay: nobody is logged in");
        return;
    }
    Json parameters = *credentials;
    parameters["pay_method"] = "alipay";
    payModelClient()->getRequest(
        "games/" + payModelGame() + "/orders/" + CorvaneCoinrail_pathSegment(orderId) + "/payments", parameters,
        payModelObjectReply(
            [success](const Json& reply) {
                if (success) success(reply);
            },
            failure),
        payModelMessage(failure));
}

void CorvaneCoinrailPayModel::accountRechargeWithPrice(const std::string& price, ReplySuccess success,
                                                       MessageFailure failure) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto credentials = payModelCredentials();
    const auto root = payModelRoot();
    if (!credentials) {
        CorvaneCoinrailLog::debug("deposit order: nobody is logged in");
        return;
    }
    if (!root) {
        payModelRefuseUnconfigured(failure);
        return;
    }
    Json parameters = *credentials;
    parameters["price"] = price;
    payModelClient()->postRequest(*root + "/games/" + payModelGame() + "/deposit/orders", parameters,
                                  payModelObjectReply(
                                      [success](const Json& reply) {
                                          if (success) success(CorvaneCoinrail_member(reply, "order"));
                                      },
                                      failure),
                                  payModelMessage(failure));
}

std::optional<std::string> CorvaneCoinrailPayModel::composePayURLStringFor(const std::string& method,
                                                                           const std::string& orderId) const {
    ZUN_ASSERT_MAIN_THREAD();
    if (method != "purslet" && method != "ecard") return std::nullopt;
    const auto credentials = payModelCredentials();
    const auto root = payModelRoot();
    if (!credentials || !root) return std::nullopt;
    Json query = *credentials;
    query["pay_method"] = method;
    query["no_commit"] = "1";
    return *root + "/games/" + payModelGame() + "/orders/" + CorvaneCoinrail_pathSegment(orderId) + "/payments?" +
           CorvaneCoinrailUtils::queryStringFromDict(query).value_or("");
}

std::optional<std::string> CorvaneCoinrailPayModel::composePayResultURLString(
    const std::optional<std::string>& orderId) const {
    ZUN_ASSERT_MAIN_THREAD();
    if (!orderId) return std::nullopt;
    const auto credentials = payModelCredentials();
    const auto root = payModelRoot();
    if (!credentials || !root) return std::nullopt;
    return *root + "/games/" + payModelGame() + "/orders/" + CorvaneCoinrail_pathSegment(*orderId) + ".html?" +
           CorvaneCoinrailUtils::queryStringFromDict(*credentials).value_or("");
}

void CorvaneCoinrailPayModel::verifyAlipayWithOrderId(const std::string& orderId, double money,
                                                      std::function<void()> success,
                                                      std::function<void(const std::string& verifyURL)> failure) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto config = payModelConfig();
    const Json alipay = CorvaneCoinrail_member(config->payments, "alipay");
    if (!alipay.is_object()) {
        if (success) success();
        return;
    }
    const long long count = alipayCount();
    bool verify = count > CorvaneCoinrail_integer(alipay, "limit_time");
    if (!verify) {
        verify = money > CorvaneCoinrailPayNumber(CorvaneCoinrail_member(alipay, "limit_amount"));
    }
    if (!verify) {
        if (success) success();
        return;
    }
    const std::string verifyURL = CorvaneCoinrail_text(alipay, "verify_url").value_or("");
    const auto credentials = payModelCredentials();
    if (!credentials) {
        if (failure) failure(verifyURL);
        return;
    }
    if (!CorvaneCoinrailIsSDKServerURL(verifyURL)) {
        // The player's token goes to the SDK's own servers only.
        CorvaneCoinrailLog::debug("verification page not on the SDK's servers: opened without the login");
        if (failure) failure(verifyURL);
        return;
    }
    Json query = *credentials;
    query["oid"] = orderId;
    query["gid"] = config->gameId.value_or("");
    query["cv"] = CorvaneCoinrailUtils::kSDKVersion;
    if (failure) failure(verifyURL + "?" + CorvaneCoinrailUtils::queryStringFromDict(query).value_or(""));
}

long long CorvaneCoinrailPayModel::alipayCount() const {
    ZUN_ASSERT_MAIN_THREAD();
    const Json stored = NSUserDefaults::standardUserDefaults()->objectForKey(kAlipayCountKey);
    return stored.is_number() ? JsonNumber::integerValue(stored) : 0;
}

void CorvaneCoinrailPayModel::increaseAlipayCount() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto defaults = NSUserDefaults::standardUserDefaults();
    const long long count = alipayCount() + 1;
    defaults->setInteger(static_cast<long>(count), kAlipayCountKey);
    CorvaneCoinrailLog::debug("increase alipay count to " + std::to_string(count));
    if (!defaults->synchronize()) CorvaneCoinrailLog::always("the Alipay counter could not be written");
}

bool CorvaneCoinrailPayModel::checkAlipayResult(const std::optional<std::string>& resultText) {
    if (!resultText || resultText->empty()) return false;
    const Json result = CorvaneCoinrail_JSONObjectWithString(resultText);
    if (!result.is_object()) return false;
    const auto status = result.find("ResultStatus");
    return status != result.end() && status->is_string() && status->get<std::string>() == "9000";
}

void CorvaneCoinrailPayModel::payWithAlipay(const Json& alipayParams, const std::string& from,
                                            ResultCallback callBack) {
    ZUN_ASSERT_MAIN_THREAD();
    if (PlatformAlipayClient::payOrder(alipayParams, from, callBack)) return;
    CorvaneCoinrailLog::always("the Alipay client is not available: the payment fails");
    if (callBack) dispatch_async(dispatch_get_main_queue(), [callBack] { callBack(std::string()); });
}

std::string CorvaneCoinrailPayModel::signedText(const std::string& method, const std::string& timestamp,
                                                const std::string& body, const std::string& path) {
    return method + "\n" + timestamp + "\n" + body + "\n" + path;
}

void CorvaneCoinrailPayModel::createOrderWithUid(const std::optional<std::string>& uid,
                                                 const std::optional<std::string>& goodName,
                                                 const std::optional<std::string>& price,
                                                 const std::optional<std::string>& gameId,
                                                 const std::optional<std::string>& appKey, ReplySuccess success,
                                                 MessageFailure failure) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!uid || !goodName || !price || !gameId || !appKey) return;
    const auto envPath = CorvaneCoinrail_serverPathForEnv(payModelConfig()->environment).value_or("");
    const std::string body =
        CorvaneCoinrailUtils::queryStringFromDict(Json{{"uid", *uid}, {"goods_name", *goodName}, {"price", *price}})
            .value_or("");
    sendSigned("POST", *gameId, "/" + envPath + "/games/" + CorvaneCoinrail_pathSegment(*gameId) + "/orders", body,
               *appKey, std::move(success), std::move(failure));
}

void CorvaneCoinrailPayModel::queryOrder(const std::optional<std::string>& orderId,
                                         const std::optional<std::string>& gameId,
                                         const std::optional<std::string>& appKey, ReplySuccess success,
                                         MessageFailure failure) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!orderId || !gameId || !appKey) return;
    const auto envPath = CorvaneCoinrail_serverPathForEnv(payModelConfig()->environment).value_or("");
    sendSigned("GET", *gameId,
               "/" + envPath + "/games/" + CorvaneCoinrail_pathSegment(*gameId) + "/orders/" +
                   CorvaneCoinrail_pathSegment(*orderId),
               "", *appKey, std::move(success), std::move(failure));
}

void CorvaneCoinrailPayModel::sendSigned(const std::string& method, const std::string&, const std::string& signedPath,
                                         const std::string& body, const std::string& appKey, ReplySuccess success,
                                         MessageFailure failure) {
    ZUN_ASSERT_MAIN_THREAD();
    const std::string host = payModelConfig()->serverHost;
    const auto url = CorvaneCoinrailIsSDKServerURL(host) ? NSURL::URLWithString(host + signedPath) : std::nullopt;
    if (!url) {
        payModelRefuseUnconfigured(failure);
        return;
    }
    const std::string timestamp =
        std::to_string(static_cast<long long>(std::floor(NSDate::date().timeIntervalSince1970())));
    NSURLRequest request(*url);
    request.setHTTPMethod(method);
    request.setValue(std::string("application/x-www-form-urlencoded; charset=utf-8"), "Content-Type");
    request.setValue(timestamp, "X-Coinrail-Timestamp");
    request.setValue(
        "COINRAIL :" + CorvaneCoinrailUtils::SignatureWithKey(appKey, signedText(method, timestamp, body, signedPath)),
        "Authorization");
    if (method == "POST") request.setHTTPBody(NSData(body.begin(), body.end()));
    auto operation = signedRequests_->HTTPRequestOperationWithRequest(
        request,
        [success](const std::shared_ptr<HTTPRequestOperation>&, const Json& object) {
            const auto bytes = NSDataFromResponseObject(object);
            if (success) success(CorvaneCoinrail_JSONObjectWithData(bytes));
        },
        [failure, method](const std::shared_ptr<HTTPRequestOperation>& operation, const NSErrorPtr& error) {
            const auto response = operation ? operation->response() : nullptr;
            CorvaneCoinrailLog::debug(
                "Error: " + std::string(error ? error->localizedDescription() : "") +
                ", response: " + (response ? "status " + std::to_string(response->statusCode()) : "none"));
            if (failure) failure(error ? error->localizedDescription() : std::string());
        });
    signedRequests_->operationQueue()->addOperation(operation);
}
