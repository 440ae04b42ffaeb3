#include "SDKs/CorvaneTallyline/CorvaneTallylineConfig.h"

#include <nlohmann/json.hpp>

#include "Platform/Foundation/PlatformBundleConfiguration.h"

namespace {

std::string tallylineConfiguredServerURL() {
    const Json url = PlatformBundleConfigurationValue("CorvaneTallylineServerURL");
    return url.is_string() ? url.get<std::string>() : std::string();
}

}  // namespace

std::shared_ptr<CorvaneTallylineConfig> CorvaneTallylineConfig::sharedInstance() {
    static const std::shared_ptr<CorvaneTallylineConfig> instance = std::make_shared<CorvaneTallylineConfig>();
    return instance;
}

CorvaneTallylineConfig::CorvaneTallylineConfig() : serverBaseURL_(tallylineConfiguredServerURL()) {}

#define TALLYLINE_ACCESSORS(Type, getter, setter, field) \
    Type CorvaneTallylineConfig::getter() const {        \
        std::lock_guard<std::mutex> lock(mutex_);        \
        return field;                                    \
    }                                                    \
    void CorvaneTallylineConfig::setter(Type value) {    \
        std::lock_guard<std::mutex> lock(mutex_);        \
        field = std::move(value);                        \
    }

TALLYLINE_ACCESSORS(bool, uploadOnlyWifi, setUploadOnlyWifi, uploadOnlyWifi_)
TALLYLINE_ACCESSORS(std::uint64_t, uploadLogsFrequency, setUploadLogsFrequency, uploadLogsFrequency_)
TALLYLINE_ACCESSORS(std::uint64_t, timeIntervalForHandleCachedLogs, setTimeIntervalForHandleCachedLogs,
                    timeIntervalForHandleCachedLogs_)
TALLYLINE_ACCESSORS(std::uint64_t, uploadLogsBatchNumber, setUploadLogsBatchNumber, uploadLogsBatchNumber_)
TALLYLINE_ACCESSORS(std::uint64_t, maxLogsNumInCache, setMaxLogsNumInCache, maxLogsNumInCache_)
TALLYLINE_ACCESSORS(std::string, environment, setEnvironment, environment_)
TALLYLINE_ACCESSORS(std::string, appKey, setAppKey, appKey_)
TALLYLINE_ACCESSORS(std::string, serverBaseURL, setServerBaseURL, serverBaseURL_)

#undef TALLYLINE_ACCESSORS

std::string CorvaneTallylineConfig::sdkVersion() const {
    return "i0.9.2";
}

std::string CorvaneTallylineConfig::networkErrorString() const {
    return "网络不给力";
}

std::string CorvaneTallylineConfig::serverErrorString() const {
    return "服务器繁忙,请稍候再试";
}
