#include "SDKs/Belfry/BelfryApi.h"

#include <map>

#include "SDKs/Belfry/BelfryConfig.h"
#include "SDKs/Belfry/BelfryHttpClient.h"
#include "SDKs/Belfry/BelfryUtils.h"

namespace {

constexpr const char* belfryTicketHeader = "X-Belfry-Ticket";

std::string belfryDevicePath(const NSData& token) {
    return "device/" + BelfryConfig::sharedInstance()->appId.value_or("") + "/" +
           BelfryUtils::serializeDeviceToken(token);
}

std::map<std::string, std::string> belfryHeaders() {
    return {{belfryTicketHeader, BelfryConfig::sharedInstance()->ticket.value_or("")}};
}

BelfryHttpClient::Parameters belfryVersionParameters() {
    return {{"v", Belfry::version()}};
}

std::string belfryVersionBody() {
    return "v=" + Belfry::version();
}

bool belfryHasToken(const std::optional<NSData>& token, const Belfry::Failure& failure) {
    if (token) return true;
    if (failure) failure(BelfryErrorNoDeviceToken);
    return false;
}

}  // namespace

void BelfryApi::registerWithDeviceToken(const std::optional<NSData>& token, Belfry::Success success,
                                        Belfry::Failure failure) {
    if (!belfryHasToken(token, failure)) return;
    const std::string path = belfryDevicePath(*token) + "/2/" +
                             BelfryUtils::getProductionType(BelfryConfig::sharedInstance()->apsForProduction);
    BelfryHttpClient::sharedClient()->postRequestWithPath(path, belfryVersionParameters(), belfryHeaders(),
                                                          std::move(success), std::move(failure));
}

void BelfryApi::deleteWithDeviceToken(const std::optional<NSData>& token, Belfry::Success success,
                                      Belfry::Failure failure) {
    if (!belfryHasToken(token, failure)) return;
    BelfryHttpClient::sharedClient()->deleteRequestWithPath(belfryDevicePath(*token), belfryVersionParameters(),
                                                            belfryHeaders(), belfryVersionBody(), std::move(success),
                                                            std::move(failure));
}

void BelfryApi::setAlias(const std::optional<std::string>& alias, const std::optional<NSData>& token,
                         Belfry::Success success, Belfry::Failure failure) {
    if (!belfryHasToken(token, failure)) return;
    if (!alias || alias->empty()) {
        if (failure) failure(BelfryErrorBadReplyOrAlias);
        return;
    }
    BelfryHttpClient::sharedClient()->postRequestWithPath(belfryDevicePath(*token) + "/alias",
                                                          {{"alias", *alias}, {"v", Belfry::version()}},
                                                          belfryHeaders(), std::move(success), std::move(failure));
}

void BelfryApi::deleteAliasWithDeviceToken(const std::optional<NSData>& token, Belfry::Success success,
                                           Belfry::Failure failure) {
    if (!belfryHasToken(token, failure)) return;
    BelfryHttpClient::sharedClient()->deleteRequestWithPath(
        belfryDevicePath(*token) + "/alias", belfryVersionParameters(), belfryHeaders(), belfryVersionBody(),
        std::move(success), std::move(failure));
}
