#include "SDKs/Belfry/BelfryConfig.h"

#include <nlohmann/json.hpp>

#include "Platform/Foundation/PlatformBundleConfiguration.h"

namespace {

std::string belfryConfigurationText(const char* key) {
    const Json settings = PlatformBundleConfigurationValue("Belfry");
    if (!settings.is_object()) return {};
    const auto found = settings.find(key);
    return found != settings.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

std::shared_ptr<BelfryConfig> BelfryConfig::sharedInstance() {
    static const std::shared_ptr<BelfryConfig> config = std::make_shared<BelfryConfig>();
    return config;
}

std::string BelfryConfig::configuredServerURL() {
    return belfryConfigurationText("ServerURL");
}
std::string BelfryConfig::configuredAppId() {
    return belfryConfigurationText("AppId");
}
std::string BelfryConfig::configuredTicket() {
    return belfryConfigurationText("Ticket");
}
