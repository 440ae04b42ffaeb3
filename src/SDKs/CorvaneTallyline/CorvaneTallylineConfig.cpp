#include "SDKs/CorvaneTallyline/CorvaneTallylineConfig.h"

#include <nlohmann/json.hpp>

#include "Platform/Foundation/NSBundle.h"
#include "Platform/Foundation/PlistValue.h"
#include "Platform/Foundation/PropertyList.h"

namespace {

std::string tallylineConfiguredServerURL() {
    const auto path = NSBundle::mainBundle()->pathForResource("configuration", "plist");
    if (!path) return {};
    const auto list = PropertyList::readFile(*path);
    if (!list) return {};
    const Json json = list->toJson();
    if (!json.is_object()) return {};
    const auto found = json.find("CorvaneTallylineServerURL");
    return found != json.end() && found->is_string() ? found->get<std::string>() : std::string();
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
