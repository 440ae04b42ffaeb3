#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailTracer.h"

#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/PlatformThreadCheck.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailAccountData.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailConfig.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailDeployment.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailLog.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailUtils.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailLoginModel.h"

namespace {

CorvaneCoinrailTracer::AgentProvider& tracerProviderSlot() {
    static CorvaneCoinrailTracer::AgentProvider provider;
    return provider;
}

std::vector<std::string> tracerSplit(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const auto at = text.find(separator, start);
        if (at == std::string::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::string tracerAppend(const std::string& path, const std::string& part) {
    return path.empty() ? part : path + ";" + part;
}

}  // namespace

void CorvaneCoinrailTracer::setAgentProvider(AgentProvider provider) {
    ZUN_ASSERT_MAIN_THREAD();
    tracerProviderSlot() = std::move(provider);
}

std::shared_ptr<CorvaneCoinrailTracer> CorvaneCoinrailTracer::sharedInstance() {
    ZUN_ASSERT_MAIN_THREAD();
    static const std::shared_ptr<CorvaneCoinrailTracer> shared = [] {
        auto tracer = std::make_shared<CorvaneCoinrailTracer>();
        tracer->commonInit();
        return tracer;
    }();
    return shared;
}

void CorvaneCoinrailTracer::commonInit() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto config = CorvaneCoinrailConfig::sharedInstance();
    const auto keys = CorvaneCoinrailDeployment::current().tracerAppKeys;
    auto key = keys.find(config->environment);
    if (key == keys.end()) key = keys.find("Production");
    appKey = key != keys.end() ? key->second : std::string();
    if (tracerProviderSlot() && !appKey.empty()) agent = tracerProviderSlot()(appKey);
    if (!agent) CorvaneCoinrailLog::debug("event-counting agent not available: usage events are not recorded");
    if (config->stats.is_object()) {
        if (agent) agent->setUploadOnlyWifi(CorvaneCoinrail_bool(config->stats, "wifi_only"));
        enableMobileLog = CorvaneCoinrail_bool(config->stats, "yd_account");
    }
    path = "";
}

bool CorvaneCoinrailTracer::enabled() const {
    return CorvaneCoinrail_bool(CorvaneCoinrailConfig::sharedInstance()->stats, "enabled");
}

bool CorvaneCoinrailTracer::guardPassed() const {
    return enabled() && CorvaneCoinrailLoginModel::sharedModel()->isInLogin();
}

Json CorvaneCoinrailTracer::commonFields(bool withVersion, const char* timeKey) const {
    const auto config = CorvaneCoinrailConfig::sharedInstance();
    const Json info = CorvaneCoinrailLoginModel::sharedModel()->getCurrentLoginUserInfo();
    Json fields{{"game_alias", config->gameAlias.value_or("")},
                {"account_id", CorvaneCoinrail_text(info, "uid").value_or("")},
                {"old_accountid", CorvaneCoinrail_text(info, "originGuestUid").value_or("")},
                {"is_visitor", CorvaneCoinrail_text(info, "userType") == std::optional<std::string>("guest") ? 1 : 0},
                {timeKey, CorvaneCoinrailAccountData::nowSeconds()}};
    if (withVersion) fields["app_ver"] = CorvaneCoinrailUtils::kSDKVersion;
    return fields;
}

void CorvaneCoinrailTracer::record(const std::string& name, const Json& segmentation) {
    if (!agent) return;
    agent->recordEvent(name, segmentation);
    // Field names only: request texts of exception events carry phone numbers and codes.
    std::string names;
    for (const auto& [key, value] : segmentation.items()) names += (names.empty() ? "" : ", ") + key;
    CorvaneCoinrailLog::debug("CorvaneTracer Log: key: " + name + " segmentation: " + names);
}

void CorvaneCoinrailTracer::logLoginMvnxPageWithPath(const std::string& page) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!guardPassed()) return;
    std::string built;
    for (const auto& part : tracerSplit(path, ';')) {
        if (part == page) {
            path = tracerAppend(built, page);
            return;
        }
        if (!part.empty()) built = tracerAppend(built, part);
    }
    path = tracerAppend(built, page);
    Json fields = commonFields(true, "login_time");
    fields["page_name"] = page;
    fields["click_path"] = path;
    record("LoginMvnxPage", fields);
}

void CorvaneCoinrailTracer::logLoginMvnxPage(const std::string& page) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!guardPassed()) return;
    Json fields = commonFields(false, "login_time");
    fields["page_name"] = page;
    record("LoginMvnxPage", fields);
}

void CorvaneCoinrailTracer::logMvnxMonitorWithPath(const std::string& button, const std::string& page, long state) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!guardPassed()) return;
    Json fields = commonFields(true, "begin_time");
    fields["page_name"] = page;
    fields["state"] = state;
    fields["button_name"] = button;
    fields["click_path"] = path;
    record("MvnxMonitor", fields);
}

void CorvaneCoinrailTracer::logMvnxMonitor(const std::string& button, const std::string& page, long state) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!guardPassed()) return;
    Json fields = commonFields(true, "begin_time");
    fields["page_name"] = page;
    fields["state"] = state;
    fields["button_name"] = button;
    record("MvnxMonitor", fields);
}

void CorvaneCoinrailTracer::logRegisterClicked(const std::string& type) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!enabled()) return;
    logRegisterWithType(type, "click", "");
}

void CorvaneCoinrailTracer::logPassmereRegisterStatus(const std::string& url) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!enabled()) return;
    if (url.rfind("coinrailjs://stats/passmere_register", 0) != 0) return;
    const auto query = CorvaneCoinrailUtils::parseQueryURLString(url);
    const auto it = query.find("register");
    if (it == query.end()) return;
    const Json report = CorvaneCoinrail_JSONObjectWithString(it->second);
    if (!report.is_object()) return;
    const std::string account = CorvaneCoinrail_text(CorvaneCoinrail_member(report, "extra_info"), "uid").value_or("");
    const auto status = CorvaneCoinrail_text(report, "status");
    if (status == std::optional<std::string>("success"))
        logRegisterWithType("email", "succ", account);
    else if (status == std::optional<std::string>("failure"))
        logRegisterWithType("email", "fail", account);
}

void CorvaneCoinrailTracer::logRegisterWithType(const std::string& type, const std::string& op,
                                                const std::string& accountId) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto config = CorvaneCoinrailConfig::sharedInstance();
    record("RegisterMvnx", Json{{"app_ver", CorvaneCoinrailUtils::kSDKVersion},
                                {"game_alias", config->gameAlias.value_or("")},
                                {"device_id", CorvaneCoinrailUtils::uniqueDeviceIdentifier()},
                                {"register_type", type},
                                {"register_op", op},
                                {"account_id", accountId},
                                {"register_time", CorvaneCoinrailAccountData::nowSeconds()}});
}

void CorvaneCoinrailTracer::logRechargeAmountClicked(const std::string& amount) {
    ZUN_ASSERT_MAIN_THREAD();
    static const std::map<std::string, std::string> buttons{
        {"50", "cz_50"},     {"100", "cz_100"},   {"200", "cz_200"},   {"500", "cz_500"},
        {"1000", "cz_1000"}, {"2000", "cz_2000"}, {"3000", "cz_3000"}, {"10000", "cz_10000"}};
    const auto it = buttons.find(amount);
    if (it == buttons.end()) return;
    logMvnxMonitorWithPath(it->second, "czds", 0);
}

void CorvaneCoinrailTracer::addPath(const std::string& page) {
    ZUN_ASSERT_MAIN_THREAD();
    path = tracerAppend(path, page);
}

std::optional<std::map<std::string, std::string>> CorvaneCoinrailTracer::parseQueryURLString(const std::string& query) {
    ZUN_ASSERT_MAIN_THREAD();
    std::map<std::string, std::string> out;
    for (const auto& piece : tracerSplit(query, '&')) {
        const auto parts = tracerSplit(piece, '=');
        if (parts.size() < 2) continue;
        out[parts[0]] = parts[1];
    }
    if (out.empty()) return std::nullopt;
    return out;
}

void CorvaneCoinrailTracer::logMobileAPIExceptionWithURLString(const std::string& url, const std::string& method,
                                                               const Json& requestParams,
                                                               const std::optional<std::string>& httpCode,
                                                               const std::optional<std::string>& errorCode) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!enableMobileLog || !httpCode || !errorCode) return;
    const auto params = CorvaneCoinrail_text(requestParams, "params");
    if (!params) return;
    auto pairs = parseQueryURLString(*params);
    if (!pairs) return;
    pairs->erase("token");
    pairs->erase("password");
    pairs->erase("pass");  // the new password's digest of the set-password call
    Json requestParam(*pairs);
    if (requestParams.is_object() && requestParams.contains("id")) requestParam["id"] = requestParams["id"];
    record("PassmereMobileAPIException",
           Json{{"cv", CorvaneCoinrailUtils::kSDKVersion},
                {"url", url},
                {"method", method},
                {"request_param", requestParam},
                {"response", Json{{"http_code", *httpCode}, {"error_code", *errorCode}}}});
}
