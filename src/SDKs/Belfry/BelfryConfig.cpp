#include "SDKs/Belfry/BelfryConfig.h"

#include <nlohmann/json.hpp>

#include "Platform/Foundation/PlatformBundleConfiguration.h"
#include "Platform/Foundation/PlatformThreadCheck.h"

namespace {

std::string belfryConfigurationText(const char* key) {
    const Json settings = PlatformBundleConfigurationValue("Belfry");
    if (!settings.is_object()) return {};
    const auto found = settings.find(key);
    return found != settings.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

std::shared_ptr<BelfryConfig> BelfryConfig::sharedInstance() {
    ZUN_ASSERT_MAIN_THREAD();
    static const std::shared_ptr<BelfryConfig> config = std::make_shared<BelfryConfig>();
    return config;
}

std::string BelfryConfig::configuredServerURL() {
    ZUN_ASSERT_MAIN_THREAD();
    return belfryConfigurationText("ServerURL");
}
std::string BelfryConfig::configuredAppId() {
    ZUN_ASSERT_MAIN_THREAD();
    return belfryConfigurationText("AppId");
}
std::string BelfryConfig::configuredTicket() {
    ZUN_ASSERT_MAIN_THREAD();
    return belfryConfigurationText("Ticket");
}
