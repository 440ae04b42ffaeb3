#include "SDKs/Analytics/RIVizodud.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <typeinfo>

#include "Platform/CommonCrypto/NSUUID.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformClock.h"
#include "Platform/UIKit/UIApplication.h"
#include "SDKs/Analytics/DACrashReporter.h"
#include "SDKs/Analytics/DADatabase.h"
#include "SDKs/Analytics/DADeviceInfo.h"
#include "SDKs/Analytics/DAJsonFormatter.h"
#include "SDKs/Analytics/DALog.h"
#include "SDKs/Analytics/RIVizodudState.h"

namespace {

std::mutex gRIVizodudSharedMutex;
// Never destroyed: worker threads may still reach the shared instance while
// the process exits.
std::shared_ptr<RIVizodud>& gRIVizodudShared() {
    static auto* shared = new std::shared_ptr<RIVizodud>();
    return *shared;
}

std::mutex gRIVizodudConfigurationMutex;
// Never destroyed: the tracker's queue may still read it (an upload starting)
// while the process runs its exit handlers.
RIVizodudConfiguration& riVizodudConfigurationStorage() {
    static auto* configuration = new RIVizodudConfiguration();
    return *configuration;
}

constexpr double kRIVizodudResumeWindow = 15;

}  // namespace

// --- Life cycle ---

RIVizodud::RIVizodud()
    : dispatchQueue_(dispatch_queue_create("com.corvane.gaugewell", DISPATCH_QUEUE_SERIAL)),
      dispatchGroup_(dispatch_group_create()),
      state_(std::make_unique<State>()),
      hooks_(std::make_unique<Hooks>()) {}

// The hooks hold the tracker weakly; selfDestroy() removes them. A tracker
// that lives to the end of the process leaves them to the notification
// center, which may already be gone then.
RIVizodud::~RIVizodud() = default;

std::shared_ptr<RIVizodud> RIVizodud::sharedTracker() {
    std::lock_guard<std::mutex> lock(gRIVizodudSharedMutex);
    if (!gRIVizodudShared()) {
        gRIVizodudShared() = std::make_shared<RIVizodud>();
        gRIVizodudShared()->registerHooks();
    }
    return gRIVizodudShared();
}

void RIVizodud::selfDestroy() {
    std::shared_ptr<RIVizodud> tracker;
    {
        std::lock_guard<std::mutex> lock(gRIVizodudSharedMutex);
        tracker = std::move(gRIVizodudShared());
    }
    if (tracker) tracker->unregisterHooks();
}

void RIVizodud::setConfiguration(RIVizodudConfiguration configuration) {
    std::lock_guard<std::mutex> lock(gRIVizodudConfigurationMutex);
    riVizodudConfigurationStorage() = std::move(configuration);
}

RIVizodudConfiguration RIVizodud::configuration() {
    std::lock_guard<std::mutex> lock(gRIVizodudConfigurationMutex);
    return riVizodudConfigurationStorage();
}

void RIVizodud::registerHooks() {
    auto center = NSNotificationCenter::defaultCenter();
    std::weak_ptr<RIVizodud> weak = self<RIVizodud>();
    hooks_->tokens.push_back(
        center->addObserverForName(UIApplicationDidEnterBackgroundNotification, nullptr, nullptr, [weak](const auto&) {
            auto tracker = weak.lock();
            if (!tracker) return;
            auto application = UIApplication::sharedApplication();
            auto task = std::make_shared<UIBackgroundTaskIdentifier>(UIBackgroundTaskInvalid);
            auto endTask = [application, task] {
                if (*task != UIBackgroundTaskInvalid) {
                    application->endBackgroundTask(*task);
                    *task = UIBackgroundTaskInvalid;
                }
            };
            *task = application->beginBackgroundTaskWithExpirationHandler(
                [endTask] { dispatch_async(dispatch_get_main_queue(), endTask); });
            tracker->close();
            if (tracker->hooks_->isAutoUpload) tracker->upload();
            dispatch_group_notify(tracker->dispatchGroup_, dispatch_get_main_queue(), endTask);
        }));
    hooks_->tokens.push_back(center->addObserverForName(UIApplicationWillEnterForegroundNotification, nullptr, nullptr,
                                                        bindWeak(weak, &RIVizodud::resume)));
    hooks_->tokens.push_back(center->addObserverForName(UIApplicationWillTerminateNotification, nullptr, nullptr,
                                                        bindWeak(weak, &RIVizodud::close)));
}

void RIVizodud::unregisterHooks() {
    if (!hooks_) return;
    auto center = NSNotificationCenter::defaultCenter();
    for (const auto& token : hooks_->tokens) center->removeObserver(token);
    hooks_->tokens.clear();
}

// --- Queue steps ---

void RIVizodud::guarded(const char* operation, const std::function<void()>& block) {
    try {
        block();
    } catch (const std::exception& exception) {
        DALogLine(__FILE__, __LINE__, operation,
                  std::string("Exception occurs, name: ") + typeid(exception).name() + ", reason: " + exception.what());
    } catch (...) {
        DALogLine(__FILE__, __LINE__, operation, "Exception occurs, name: unknown, reason: unknown");
    }
}

void RIVizodud::async(const char* operation, std::function<void()> block, bool inGroup) {
    auto self = this->self<RIVizodud>();
    auto step = [self, operation, block = std::move(block)] { self->guarded(operation, block); };
    if (inGroup) {
        dispatch_group_async(dispatchGroup_, dispatchQueue_, std::move(step));
    } else {
        dispatch_async(dispatchQueue_, std::move(step));
    }
}

void RIVizodud::performAndWait(const std::function<void(DADatabase*)>& block) {
    dispatch_sync(dispatchQueue_, [&] {
        auto store = DADatabase::sharedDatabase();
        block(store.get());
    });
}

void RIVizodud::waitForGroup() {
    dispatch_group_wait(dispatchGroup_, DISPATCH_TIME_FOREVER);
}

// --- Start and settings ---

void RIVizodud::startTrackerWithAppKey(const std::string& appKey, const std::string& appVersion,
                                       const std::string& appChannel, bool autoUpload, bool sendOnWifi,
                                       const std::optional<std::string>& customUDID) {
    if (appKey.empty()) {
        DALOG("App key is invalid, abort");
        return;
    }
    {
        std::lock_guard<std::mutex> lock(hooks_->screenMutex);
        hooks_->lastScreenName.clear();
    }
    async("startTrackerWithAppKey", [this, appKey, appVersion, appChannel, autoUpload, sendOnWifi, customUDID] {
        startOnQueue(appKey, appVersion, appChannel, autoUpload, sendOnWifi, customUDID);
    });
}

void RIVizodud::startOnQueue(const std::string& appKey, const std::string& appVersion, const std::string& appChannel,
                             bool autoUpload, bool sendOnWifi, const std::optional<std::string>& customUDID) {
    auto store = DADatabase::sharedDatabase();
    if (!store) {
        DALOG("Failed to initialize database, abort");
        return;
    }
    const auto storedKey = store->appKey();
    if (storedKey && *storedKey != appKey && !store->resetDatabase()) {
        DALOG("Failed to reset database, abort");
        return;
    }
    store->setAppKey(appKey);
    State& state = *state_;
    state.started = true;
    state.appKey = appKey;
    state.appVersion = appVersion;
    state.appChannel = appChannel;
    state.customUDID = customUDID;
    state.userId.clear();
    hooks_->isAutoUpload = autoUpload;
    hooks_->sendOnWifi = sendOnWifi;
    openSession();
    storeCrashRecordsFromLastRun();
    if (autoUpload) uploadTask();
}

void RIVizodud::setAutoUploadOn(bool on) {
    hooks_->isAutoUpload = on;
}

void RIVizodud::setSendOnWifiOn(bool on) {
    hooks_->sendOnWifi = on;
}

std::string RIVizodud::getDeviceId() const {
    return DADeviceInfo::udid();
}

void RIVizodud::open() {
    async("open", [this] { openSession(); });
}

void RIVizodud::resume() {
    async("resume", [this] { resumeSession(); });
}

void RIVizodud::close() {
    async(
        "close", [this] { closeSession(); }, true);
}

void RIVizodud::upload() {
    async(
        "upload", [this] { uploadTask(); }, true);
}

// --- Sessions ---

void RIVizodud::openSession() {
    State& state = *state_;
    if (state.isSessionOpen || !state.started) return;
    auto store = DADatabase::sharedDatabase();
    if (!store) return;
    if (store->databaseSize() >= configuration().openRefusalBytes) {
        DALOG("Database is over size, abort open");
        state.isSessionOpen = true;
        recordStep("da_db_full", 0, 0, 0, "", "", nullptr, true);
        state.isSessionOpen = false;
        return;
    }
    if (auto closeLine = store->dequeueCloseEvent()) {
        if (!store->saveEventWithJsonString(*closeLine)) store->queueCloseEvent(closeLine);
    }
    const bool began = store->beginTransaction("open_session");
    const double previousStart = store->lastSessionStartTimestamp();
    state.lastSessionStartTimestamp = PlatformClock::wallTime();
    const bool written = began && store->setLastSessionStartTimestamp(state.lastSessionStartTimestamp);
    std::int64_t number = 0;
    if (written) store->incrementSessionNumberByOneAsNewSessionNumber(&number);
    state.sessionNumber = number;
    state.sessionUUID = uuid();
    DACrashReporter::setSessionUUID(*state.sessionUUID);
    const double interval = previousStart > 0 ? state.lastSessionStartTimestamp - previousStart : 0;
    const std::string line =
        DAJsonFormatter::formatOpenEventOf(state.sessionUUID, state.lastSessionStartTimestamp, number, interval);
    if (written) {
        store->saveEventWithJsonString(line);
        store->releaseTransaction("open_session");
        state.isSessionOpen = true;
    } else if (began) {
        store->rollbackTransaction("open_session");
    }
    state.isSessionOpenSnapshot = state.isSessionOpen;
}

void RIVizodud::resumeSession() {
    State& state = *state_;
    if (state.isSessionOpen || !state.started) return;
    if (state.lastSessionCloseTime &&
        *state.lastSessionCloseTime - PlatformClock::wallTime() >= -kRIVizodudResumeWindow) {
        state.isSessionOpen = true;
        state.isSessionOpenSnapshot = true;
        if (auto store = DADatabase::sharedDatabase()) store->queueCloseEvent(std::nullopt);
        return;
    }
    // No session closed in this process (or too long ago): a new one.
    openSession();
    if (hooks_->isAutoUpload) uploadTask();
}

void RIVizodud::closeSession() {
    State& state = *state_;
    if (!state.isSessionOpen) return;
    state.lastSessionCloseTime = PlatformClock::wallTime();
    const std::string line = DAJsonFormatter::formatCloseEventOf(state.sessionUUID, state.lastSessionStartTimestamp,
                                                                 *state.lastSessionCloseTime, state.userId);
    if (auto store = DADatabase::sharedDatabase()) store->queueCloseEvent(line);
    state.isSessionOpen = false;
    state.isSessionOpenSnapshot = false;
}

// --- Recording ---

void RIVizodud::recordStep(const std::optional<std::string>& name, double cost, double latitude, double longitude,
                           const std::optional<std::string>& category, const std::optional<std::string>& label,
                           const Json& attributes, bool mustInSession, std::optional<double> occurTime) {
    State& state = *state_;
    if (mustInSession && !state.isSessionOpen) return;
    if (!name || name->empty()) return;
    auto store = DADatabase::sharedDatabase();
    if (!store) return;
    const std::string line =
        DAJsonFormatter::formatEventWith(name, state.sessionUUID, occurTime.value_or(PlatformClock::wallTime()), cost,
                                         state.userId, latitude, longitude, category, label, attributes);
    store->saveEventWithJsonString(line);
    keepStoreWithinLimit(*store);
}

void RIVizodud::keepStoreWithinLimit(DADatabase& store) {
    const std::uint64_t limit = configuration().storeLimitBytes;
    if (limit == 0 || store.databaseSize() <= limit) return;
    // The drop counter is one record, kept out of the trimming: the counts of
    // earlier unsent counters are added into the new one.
    static const std::string kCounterMarker = "\"droppedRecords\":\"";
    // Trim to nine tenths of the limit, so that the next records do not trim again at once.
    std::int64_t dropped = store.dropOldestRecordsToFit(limit / 10 * 9, kCounterMarker);
    if (dropped <= 0) return;
    for (const auto& [rowId, line] : store.unmarkedRecordsContaining(kCounterMarker)) {
        if (line.find("\"eventId\":\"da_db_full\"") == std::string::npos) continue;
        const auto at = line.find(kCounterMarker);
        dropped += std::strtoll(line.c_str() + at + kCounterMarker.size(), nullptr, 10);
        store.deleteRecord(rowId);
    }
    const State& state = *state_;
    store.saveEventWithJsonString(DAJsonFormatter::formatEventWith(
        std::string("da_db_full"), state.sessionUUID, PlatformClock::wallTime(), 0, state.userId, 0, 0, std::string(),
        std::string(), Json{{"droppedRecords", std::to_string(dropped)}}));
}

Json RIVizodud::orderedAttributes(const std::vector<std::pair<std::string, std::optional<std::string>>>& pairs) {
    Json attributes = Json::object();
    for (const auto& [key, value] : pairs) {
        if (!value) break;
        attributes[key] = *value;
    }
    return attributes;
}

void RIVizodud::trackEvent(const std::optional<std::string>& eventName, std::int32_t costTime, double latitude,
                           double longitude, const std::optional<std::string>& category,
                           const std::optional<std::string>& label, const Json& attributes, bool mustInSession) {
    const Json copied = attributes.is_object() ? attributes : Json();
    async("trackEvent", [this, eventName, costTime, latitude, longitude, category, label, copied, mustInSession] {
        recordStep(eventName, costTime, latitude, longitude, category, label, copied, mustInSession);
    });
}

void RIVizodud::trackEvent(const std::string& eventName) {
    trackEvent(eventName, 0, 0, 0, std::string(), std::string(), nullptr, true);
}

void RIVizodud::trackEvent(const std::string& eventName, const Json& attributes) {
    trackEvent(eventName, 0, 0, 0, std::string(), std::string(), attributes, true);
}

void RIVizodud::trackEvent(const std::string& eventName, const std::string& category, const std::string& label) {
    trackEvent(eventName, 0, 0, 0, category, label, nullptr, true);
}

void RIVizodud::trackEvent(const std::string& eventName, std::int32_t costTime, const std::string& category,
                           const std::string& label) {
    trackEvent(eventName, costTime, 0, 0, category, label, nullptr, true);
}

void RIVizodud::trackEvent(const std::string& eventName, const std::string& category, const std::string& label,
                           const Json& attributes) {
    trackEvent(eventName, 0, 0, 0, category, label, attributes, true);
}

void RIVizodud::trackEvent(const std::string& eventName, std::int32_t costTime, const std::string& category,
                           const std::string& label, const Json& attributes) {
    trackEvent(eventName, costTime, 0, 0, category, label, attributes, true);
}

void RIVizodud::loginUser(const std::string& userId) {
    async("loginUser", [this, userId] {
        state_->userId = userId;
        recordStep("da_u_login", 0, 0, 0, "", "", nullptr, false);
    });
}

void RIVizodud::logoutUser() {
    async("logoutUser", [this] {
        recordStep("da_u_logout", 0, 0, 0, "", "", nullptr, false);
        state_->userId.clear();
    });
}

void RIVizodud::setLocation(double latitude, double longitude) {
    trackEvent(std::string("da_location"), 0, latitude, longitude, std::string(), std::string(), nullptr, true);
}

void RIVizodud::trackEvent(const std::string& eventId, std::int32_t costTime,
                           const std::vector<std::string>& categories) {
    static const char* const kKeys[] = {"primeId",    "primeLabel", "subId",       "subLabel", "thirdId",
                                        "thirdLabel", "fourthId",   "fourthLabel", "fifthId",  "fifthLabel"};
    std::vector<std::pair<std::string, std::optional<std::string>>> pairs{{"eventId", eventId}};
    for (std::size_t i = 0; i < categories.size() && i < std::size(kKeys); ++i)
        pairs.emplace_back(kKeys[i], categories[i]);
    trackEvent(std::string("da_multi_cat"), costTime, 0, 0, std::string(), std::string(), orderedAttributes(pairs),
               true);
}

namespace {

void riVizodudTrackReserved(RIVizodud& tracker, const char* name,
                            const std::vector<std::pair<std::string, std::optional<std::string>>>& pairs) {
    tracker.trackEvent(std::string(name), 0, 0, 0, std::string(), std::string(), RIVizodud::orderedAttributes(pairs),
                       true);
}

}  // namespace

void RIVizodud::trackException(const std::optional<std::string>& name, const std::optional<std::string>& reason) {
    riVizodudTrackReserved(*this, "da_except", {{"name", name}, {"reason", reason}});
}

void RIVizodud::trackExceptionWithName(const std::optional<std::string>& name, const std::optional<std::string>& reason,
                                       const std::optional<std::string>& callstack) {
    riVizodudTrackReserved(*this, "da_except", {{"name", name}, {"reason", reason}, {"callstack", callstack}});
}

void RIVizodud::trackSearch(const std::optional<std::string>& keyword, const std::optional<std::string>& searchType) {
    riVizodudTrackReserved(*this, "da_search", {{"keyword", keyword}, {"searchType", searchType}});
}

void RIVizodud::trackShare(const std::optional<std::string>& content, const std::optional<std::string>& from,
                           const std::optional<std::string>& to) {
    riVizodudTrackReserved(*this, "da_share", {{"content", content}, {"from", from}, {"to", to}});
}

void RIVizodud::trackComment(const std::optional<std::string>& content, const std::optional<std::string>& item) {
    riVizodudTrackReserved(*this, "da_comment", {{"content", content}, {"from", item}});
}

void RIVizodud::trackFavorite(const std::optional<std::string>& from) {
    riVizodudTrackReserved(*this, "da_favorite", {{"from", from}});
}

void RIVizodud::trackScreen(const std::optional<std::string>& screenName) {
    std::string last;
    {
        std::lock_guard<std::mutex> lock(hooks_->screenMutex);
        last = hooks_->lastScreenName;
        hooks_->lastScreenName = screenName.value_or("");
    }
    riVizodudTrackReserved(*this, "da_screen", {{"screenName", screenName}, {"lastScreenName", last}});
}

void RIVizodud::trackOnMissionBegan(const std::optional<std::string>& missionId) {
    riVizodudTrackReserved(*this, "da_s_mission", {{"missionId", missionId}});
}

void RIVizodud::trackOnMissionAccomplished(const std::optional<std::string>& missionId) {
    riVizodudTrackReserved(*this, "da_c_mission", {{"missionId", missionId}});
}

void RIVizodud::trackOnMissionFailed(const std::optional<std::string>& missionId,
                                     const std::optional<std::string>& reason) {
    riVizodudTrackReserved(*this, "da_f_mission", {{"missionId", missionId}, {"reason", reason}});
}

// --- State for the app host and tests ---

bool RIVizodud::isSessionOpen() const {
    bool open = false;
    dispatch_sync(dispatchQueue_, [&] { open = state_->isSessionOpen; });
    return open;
}

std::string RIVizodud::sessionUUID() const {
    std::string result;
    dispatch_sync(dispatchQueue_, [&] { result = state_->sessionUUID.value_or(""); });
    return result;
}

std::int64_t RIVizodud::sessionNumber() const {
    std::int64_t result = 0;
    dispatch_sync(dispatchQueue_, [&] { result = state_->sessionNumber; });
    return result;
}

std::optional<std::string> RIVizodud::appKey() const {
    std::optional<std::string> result;
    dispatch_sync(dispatchQueue_, [&] { result = state_->appKey; });
    return result;
}

std::optional<std::string> RIVizodud::appVersion() const {
    std::optional<std::string> result;
    dispatch_sync(dispatchQueue_, [&] { result = state_->appVersion; });
    return result;
}

std::optional<std::string> RIVizodud::appChannel() const {
    std::optional<std::string> result;
    dispatch_sync(dispatchQueue_, [&] { result = state_->appChannel; });
    return result;
}

std::string RIVizodud::userId() const {
    std::string result;
    dispatch_sync(dispatchQueue_, [&] { result = state_->userId; });
    return result;
}

std::string RIVizodud::uuid() {
    return NSUUID::UUID().UUIDString();
}
