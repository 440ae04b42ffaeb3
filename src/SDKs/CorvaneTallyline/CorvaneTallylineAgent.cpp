#include "SDKs/CorvaneTallyline/CorvaneTallylineAgent.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSRunLoop.h"
#include "Platform/Foundation/NSTimer.h"
#include "Platform/Foundation/PlatformClock.h"
#include "Platform/Foundation/PlatformReachability.h"
#include "SDKs/CorvaneTallyline/CorvaneTallylineConfig.h"
#include "SDKs/CorvaneTallyline/CorvaneTallylineFileModel.h"
#include "SDKs/CorvaneTallyline/CorvaneTallylineUploader.h"
#include "SDKs/CorvaneTallyline/CorvaneTallylineUtils.h"

std::shared_ptr<CorvaneTallylineAgent> CorvaneTallylineAgent::sharedInstanceWithAppKey(const std::string& appKey) {
    static std::shared_ptr<CorvaneTallylineAgent> agent;
    static dispatch_once_t once;
    dispatch_once(&once, [&appKey] {
        agent = std::make_shared<CorvaneTallylineAgent>();
        agent->config_->setAppKey(appKey);
        CorvaneTallylineUploader::sharedInstance();
        agent->comminInit();
    });
    return agent;
}

CorvaneTallylineAgent::CorvaneTallylineAgent() : config_(CorvaneTallylineConfig::sharedInstance()) {}

// The agent lives to the end of the process; its timers hold it weakly.
CorvaneTallylineAgent::~CorvaneTallylineAgent() = default;

void CorvaneTallylineAgent::comminInit() {
    setUpdateOnlyWifi(true);
    std::weak_ptr<CorvaneTallylineAgent> weak = self<CorvaneTallylineAgent>();
    firstTimer_ = NSTimer::timerWithTimeInterval(static_cast<double>(config_->timeIntervalForHandleCachedLogs()), false,
                                                 bindWeak(weak, &CorvaneTallylineAgent::handleCachedLogs));
    NSRunLoop::currentRunLoop()->addTimer(firstTimer_, NSDefaultRunLoopMode);
}

void CorvaneTallylineAgent::handleCachedLogs() {
    if (!isUploadingCachedLogs_) uploadCachedLogs();
    std::weak_ptr<CorvaneTallylineAgent> weak = self<CorvaneTallylineAgent>();
    if (repeatingTimer_) repeatingTimer_->invalidate();
    repeatingTimer_ = NSTimer::timerWithTimeInterval(static_cast<double>(config_->uploadLogsFrequency()), true,
                                                     bindWeak(weak, &CorvaneTallylineAgent::uploadCachedLogs));
    NSRunLoop::currentRunLoop()->addTimer(repeatingTimer_, NSDefaultRunLoopMode);
}

void CorvaneTallylineAgent::setUploadOnlyWifi(bool onlyWifi) {
    uploadOnlyWifi_ = onlyWifi;
}

void CorvaneTallylineAgent::setUpdateOnlyWifi(bool onlyWifi) {
    uploadOnlyWifi_ = onlyWifi;
    config_->setUploadOnlyWifi(onlyWifi);
}

void CorvaneTallylineAgent::recordEvent(const std::string& eventName) {
    recordEvent(eventName, Json::object());
}

void CorvaneTallylineAgent::recordEvent(const std::string& eventName, const Json& segmentation) {
    if (eventName.empty() || !segmentation.is_object()) return;
    Json record = Json::object();
    record["key"] = eventName;
    record["timestamp"] = static_cast<long long>(std::floor(PlatformClock::wallTime()));
    record["segmentation"] = segmentation;
    if (const auto text = CorvaneTallyline_JSONRepresentation(record)) cacheLog(*text);
}

void CorvaneTallylineAgent::cacheLog(const std::string& record) {
    cachedLogs_.push_back(record);
    flushCachedLogs();
}

void CorvaneTallylineAgent::flushCachedLogs() {
    auto file = CorvaneTallylineFileModel::sharedInstance();
    for (std::size_t i = 0; i < cachedLogs_.size();) {
        if (file->appendLogToStorage(cachedLogs_[i])) {
            cachedLogs_.erase(cachedLogs_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

void CorvaneTallylineAgent::uploadCachedLogs() {
    if (isUploadingCachedLogs_) return;
    if (!cachedLogs_.empty()) flushCachedLogs();
    const auto status = PlatformReachability::status();
    if (status == PlatformReachabilityStatusNotReachable || status == PlatformReachabilityStatusUnknown) return;
    if (status == PlatformReachabilityStatusReachableViaWWAN && uploadOnlyWifi_) return;
    isUploadingCachedLogs_ = true;
    std::weak_ptr<CorvaneTallylineAgent> weak = self<CorvaneTallylineAgent>();
    CorvaneTallylineFileModel::sharedInstance()->enumerateBatchOfLogsWithBlock([weak](std::vector<std::string>& batch) {
        const std::vector<std::string> kept = batch;
        CorvaneTallylineUploader::uploadBatchLogs(
            batch, [] {},
            [weak, kept](const std::string&) {
                auto agent = weak.lock();
                if (!agent) return;
                agent->cachedLogs_.insert(agent->cachedLogs_.end(), kept.begin(), kept.end());
                agent->flushCachedLogs();
            });
    });
    isUploadingCachedLogs_ = false;
}
