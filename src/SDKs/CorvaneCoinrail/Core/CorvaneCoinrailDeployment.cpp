#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailDeployment.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PlatformBundleConfiguration.h"
#include "Platform/Foundation/PlatformURLPolicy.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailConfig.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailLog.h"

namespace {

std::mutex& deploymentMutex() {
    static std::mutex mutex;
    return mutex;
}

std::optional<CorvaneCoinrailDeployment>& deploymentSlot() {
    static std::optional<CorvaneCoinrailDeployment> slot;
    return slot;
}

std::string deploymentText(const Json& dict, const char* key) {
    if (!dict.is_object()) return {};
    const auto it = dict.find(key);
    return it != dict.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::string deploymentCheckedURL(const std::string& url, const char* what) {
    if (url.empty() || CorvaneCoinrailDeployment::isAllowedURL(url)) return url;
    CorvaneCoinrailLog::always(std::string("refusing ") + what + ": only HTTPS (or HTTP on loopback) is allowed");
    return {};
}

CorvaneCoinrailDeployment deploymentChecked(CorvaneCoinrailDeployment d) {
    d.serverHost = deploymentCheckedURL(d.serverHost, "ServerHost");
    while (!d.serverHost.empty() && d.serverHost.back() == '/') d.serverHost.pop_back();
    d.passmereBaseURL = deploymentCheckedURL(d.passmereBaseURL, "PassmereBaseURL");
    d.passmereSecurityRoot = deploymentCheckedURL(d.passmereSecurityRoot, "PassmereSecurityRoot");
    d.passmereSecureRoot = deploymentCheckedURL(d.passmereSecureRoot, "PassmereSecureRoot");
    d.passmereMobileRegister = deploymentCheckedURL(d.passmereMobileRegister, "PassmereMobileRegister");
    d.rulesPage = deploymentCheckedURL(d.rulesPage, "RulesPage");
    d.weiboAPIBaseURL = deploymentCheckedURL(d.weiboAPIBaseURL, "WeiboAPIBaseURL");
    d.pursletRoot = deploymentCheckedURL(d.pursletRoot, "PursletRoot");
    while (!d.pursletRoot.empty() && d.pursletRoot.back() == '/') d.pursletRoot.pop_back();
    std::vector<std::pair<std::string, std::string>> games;
    for (auto& [game, host] : d.qaGames) {
        std::string checked = deploymentCheckedURL(host, "QAGames host");
        while (!checked.empty() && checked.back() == '/') checked.pop_back();
        if (!checked.empty() && games.size() < 4) games.emplace_back(game, checked);
    }
    d.qaGames = std::move(games);
    return d;
}

}  // namespace

bool CorvaneCoinrailDeployment::isAllowedURL(const std::string& url) {
    return PlatformIsHTTPSOrLoopbackURL(url);
}

CorvaneCoinrailDeployment CorvaneCoinrailDeployment::fromBundle() {
    CorvaneCoinrailDeployment d;
    const Json c = PlatformBundleConfigurationValue("CorvaneCoinrail");
    if (!c.is_object()) return d;
    d.serverHost = deploymentText(c, "ServerHost");
    d.passmereBaseURL = deploymentText(c, "PassmereBaseURL");
    d.passmereSecurityRoot = deploymentText(c, "PassmereSecurityRoot");
    d.passmereSecureRoot = deploymentText(c, "PassmereSecureRoot");
    d.passmereCookieDomain = deploymentText(c, "PassmereCookieDomain");
    d.passmereMobileDomain = deploymentText(c, "PassmereMobileDomain");
    d.passmereMobileRegister = deploymentText(c, "PassmereMobileRegister");
    d.rulesPage = deploymentText(c, "RulesPage");
    d.weiboAPIBaseURL = deploymentText(c, "WeiboAPIBaseURL");
    d.pursletRoot = deploymentText(c, "PursletRoot");
    d.appStoreHost = deploymentText(c, "AppStoreHost");
    d.customerServicePhone = deploymentText(c, "CustomerServicePhone");
    if (c.is_object() && c.contains("TracerAppKeys") && c["TracerAppKeys"].is_object()) {
        for (const auto& [env, key] : c["TracerAppKeys"].items())
            if (key.is_string()) d.tracerAppKeys[env] = key.get<std::string>();
    }
    if (c.is_object() && c.contains("QAGames") && c["QAGames"].is_array()) {
        for (const auto& game : c["QAGames"])
            d.qaGames.emplace_back(deploymentText(game, "gameId"), deploymentText(game, "host"));
    }
    return d;
}

CorvaneCoinrailDeployment CorvaneCoinrailDeployment::current() {
    std::lock_guard lock(deploymentMutex());
    auto& slot = deploymentSlot();
    if (!slot) slot = deploymentChecked(fromBundle());
    return *slot;
}

void CorvaneCoinrailDeployment::setCurrent(CorvaneCoinrailDeployment deployment) {
    std::lock_guard lock(deploymentMutex());
    deploymentSlot() = deploymentChecked(std::move(deployment));
}

std::optional<CorvaneCoinrailOrigin> CorvaneCoinrailOriginOfURL(const std::string& text) {
    if (text.empty()) return std::nullopt;
    const auto url = NSURL::URLWithString(text);
    if (!url || !url->scheme() || !url->host() || url->host()->empty()) return std::nullopt;
    const auto lower = [](std::string value) {
        std::transform(value.begin(), value.end(), value.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return value;
    };
    CorvaneCoinrailOrigin origin{lower(*url->scheme()), lower(*url->host()), url->port().value_or(-1)};
    if (origin.port < 0) origin.port = origin.scheme == "https" ? 443 : origin.scheme == "http" ? 80 : -1;
    return origin;
}

bool CorvaneCoinrailIsSDKServerURL(const std::string& url) {
    const auto origin = CorvaneCoinrailOriginOfURL(url);
    if (!origin) return false;
    const auto deployment = CorvaneCoinrailDeployment::current();
    std::vector<std::string> roots{CorvaneCoinrailConfig::sharedInstance()->serverHost, deployment.serverHost,
                                   deployment.pursletRoot};
    for (const auto& [game, host] : deployment.qaGames) roots.push_back(host);
    for (const auto& root : roots) {
        if (root.empty() || !CorvaneCoinrailDeployment::isAllowedURL(root)) continue;
        if (CorvaneCoinrailOriginOfURL(root) == origin) return true;
    }
    return false;
}
