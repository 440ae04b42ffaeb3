#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "Platform/Foundation/NSObject.h"

// Settings shared by the event-counting classes: one instance for the process.
//
// `serverBaseURL` is the counting server's address (its "/init" and "/record"
// lie under it). It is read from the bundle configuration
// ("configuration.plist", key "CorvaneTallylineServerURL") when the instance
// is made and may be set afterwards; it must be https, or plain http on the
// loopback host. Without a usable address no request is sent and every
// request fails (the records stay cached).
//
// Threads: the fields are read and written on the agent's thread (the main
// thread); the setters are guarded so that another thread may set them.
class CorvaneTallylineConfig : public NSObject {
public:
    static std::shared_ptr<CorvaneTallylineConfig> sharedInstance();

    bool uploadOnlyWifi() const;
    void setUploadOnlyWifi(bool value);
    std::uint64_t uploadLogsFrequency() const;  // seconds, 600
    void setUploadLogsFrequency(std::uint64_t seconds);
    std::uint64_t timeIntervalForHandleCachedLogs() const;  // seconds, 5
    void setTimeIntervalForHandleCachedLogs(std::uint64_t seconds);
    std::uint64_t uploadLogsBatchNumber() const;  // 100
    void setUploadLogsBatchNumber(std::uint64_t count);
    std::uint64_t maxLogsNumInCache() const;  // 10000
    void setMaxLogsNumInCache(std::uint64_t count);
    std::string environment() const;
    void setEnvironment(std::string environment);
    std::string appKey() const;  // "" until the agent starts
    void setAppKey(std::string appKey);
    std::string sdkVersion() const;  // "i0.9.2"
    std::string networkErrorString() const;
    std::string serverErrorString() const;
    std::string serverBaseURL() const;
    void setServerBaseURL(std::string url);

    CorvaneTallylineConfig();

private:
    mutable std::mutex mutex_;
    bool uploadOnlyWifi_ = true;
    std::uint64_t uploadLogsFrequency_ = 600;
    std::uint64_t timeIntervalForHandleCachedLogs_ = 5;
    std::uint64_t uploadLogsBatchNumber_ = 100;
    std::uint64_t maxLogsNumInCache_ = 10000;
    std::string environment_;
    std::string appKey_;
    std::string serverBaseURL_;
};
