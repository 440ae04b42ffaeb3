#pragma once
// The tracker's inner state, shared by its source files only.
#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "SDKs/Analytics/RIVizodud.h"

struct RIVizodud::State {
    bool started = false;
    std::optional<std::string> appKey;
    std::optional<std::string> appVersion;
    std::optional<std::string> appChannel;
    std::optional<std::string> customUDID;
    std::string userId;
    double lastSessionStartTimestamp = 0;
    std::optional<std::string> sessionUUID;  // none before the first opening
    std::int64_t sessionNumber = 0;
    std::optional<double> lastSessionCloseTime;
    bool isSessionOpen = false;
    bool isUploading = false;
    // Copies the caller threads may read.
    std::atomic<bool> isSessionOpenSnapshot{false};
};

struct RIVizodud::Hooks {
    std::vector<std::shared_ptr<NSObject>> tokens;
    std::atomic<bool> isAutoUpload{false};
    std::atomic<bool> sendOnWifi{false};
    std::mutex screenMutex;
    std::string lastScreenName;
};
