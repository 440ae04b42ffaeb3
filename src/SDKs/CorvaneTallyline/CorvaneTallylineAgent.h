#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSObject.h"

class NSTimer;
class CorvaneTallylineConfig;

// The event-counting agent: records named events with a dictionary of
// details as {"key", "timestamp" (whole seconds since 1970), "segmentation"},
// keeps them in the cache file (CorvaneTallylineFileModel) and uploads the
// file in batches of 100 on a timer: the first pass 5 s after the start, then
// every 600 s; only over Wi-Fi while uploadOnlyWifi is set (the default).
// A batch that fails is written back to the file and goes out with a later
// pass.
//
// Threads: everything runs on the thread that made the agent (the main
// thread here) and on its run loop; the server's answers arrive there too.
class CorvaneTallylineAgent : public NSObject {
public:
    // The one agent; only the first call makes it (and sets the app key,
    // sends "/init" and schedules the first pass); later keys are ignored.
    static std::shared_ptr<CorvaneTallylineAgent> sharedInstanceWithAppKey(const std::string& appKey);

    // Records one event; nothing happens for an empty name, details that are
    // not a JSON object, or details that cannot be written as JSON.
    void recordEvent(const std::string& eventName, const Json& segmentation);
    void recordEvent(const std::string& eventName);
    // The Wi-Fi rule the uploads obey.
    void setUploadOnlyWifi(bool onlyWifi);
    // The same, also copied into the configuration.
    void setUpdateOnlyWifi(bool onlyWifi);

    bool uploadOnlyWifi() const { return uploadOnlyWifi_; }
    bool isUploadingCachedLogs() const { return isUploadingCachedLogs_; }
    // Records the file refused so far, waiting for the next flush.
    const std::vector<std::string>& cachedLogs() const { return cachedLogs_; }

    // Steps, named for the timers.
    void handleCachedLogs();
    void uploadCachedLogs();

    CorvaneTallylineAgent();
    ~CorvaneTallylineAgent() override;

private:
    void comminInit();
    void cacheLog(const std::string& record);
    void flushCachedLogs();

    bool uploadOnlyWifi_ = true;
    std::atomic<bool> isUploadingCachedLogs_{false};
    std::vector<std::string> cachedLogs_;
    std::shared_ptr<CorvaneTallylineConfig> config_;
    std::shared_ptr<NSTimer> firstTimer_;
    std::shared_ptr<NSTimer> repeatingTimer_;
};
