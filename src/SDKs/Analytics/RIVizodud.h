#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSData.h"
#include "Platform/Foundation/NSObject.h"

class DADatabase;

// Where the tracker sends its data and how it enciphers it. Nothing here is
// built in: the app gives it (from its bundle configuration and build
// settings) before the start.
struct RIVizodudConfiguration {
    // The event receiver, e.g. "https://receiver.example.com/receiver". Plain
    // HTTP only on the loopback host; any other URL is refused.
    std::string eventReceiverURL;
    // The campaign receiver, same rules.
    std::string campaignReceiverURL;
    // AES-128 keys (16 bytes each) that the two receivers decipher with.
    NSData batchKey;
    NSData campaignKey;
    // The store is kept within this size: when a record would leave it
    // larger, the oldest records are dropped and one "da_db_full" record
    // counts them ("droppedRecords").
    std::uint64_t storeLimitBytes = 400000;
    // An opening of a session is refused while the store file is this large
    // or larger (a "da_db_full" record instead).
    std::uint64_t openRefusalBytes = 500001;
    // Request time-out of both receivers, seconds.
    double requestTimeout = 60;
};

// The publisher's analytics tracker: sessions and named events, recorded in
// the store (DADatabase) as JSON lines (DAJsonFormatter), uploaded in
// gzip-compressed, AES-enciphered batches to the event receiver, and the
// one-time campaign activation.
//
// Threads: every operation returns at once; all work that touches the store
// or the session state runs in call order on the tracker's serial queue
// "com.corvane.gaugewell" (the start too, so that it never meets a queued
// step's savepoint). The receivers are called synchronously on that queue.
// The application-state hooks (background, foreground, termination) arrive on
// the main thread and only hand work over.
//
// Sessions: the start opens one; entering the background closes it (its
// close line waits in the store); coming back within 15 s goes on with the
// same session, later opens a new one. Events that need a session are
// dropped while none is open; "da_u_login", "da_u_logout" and "da_crash" are
// recorded in any state.
class RIVizodud : public NSObject {
public:
    // The one tracker of the process, created on first use (thread-safe).
    static std::shared_ptr<RIVizodud> sharedTracker();
    // Drops the shared tracker (its hooks are removed); the next
    // sharedTracker() makes a new one.
    static void selfDestroy();

    // The receivers and keys; read when the work that needs them runs.
    static void setConfiguration(RIVizodudConfiguration configuration);
    static RIVizodudConfiguration configuration();

    // Start: an empty key is refused with a log line. On the queue: a store
    // that cannot be opened, or one that belonged to another key and cannot
    // be reset, aborts the start with a log line. Otherwise the key is kept in
    // the store, the settings are taken, the user id and the last screen name
    // become "", a session opens and (with autoUpload) an upload runs.
    void startTrackerWithAppKey(const std::string& appKey, const std::string& appVersion, const std::string& appChannel,
                                bool autoUpload = true, bool sendOnWifi = false,
                                const std::optional<std::string>& customUDID = std::nullopt);

    void setAutoUploadOn(bool on);
    void setSendOnWifiOn(bool on);
    std::string getDeviceId() const;

    void open();
    void resume();
    void close();
    // The upload step: a new batch of the unmarked records, then every stored
    // batch in one request; the store is emptied when the receiver confirms.
    void upload();

    // The campaign activation with the tracker's key, version and channel
    // (once per store, until the receiver accepted it).
    void enableCampaign();
    void enableCampaignWithKey(const std::optional<std::string>& key, const std::optional<std::string>& appVersion,
                               const std::optional<std::string>& appChannel);

    // Installs the crash capture: uncaught exceptions and the signals SIGABRT,
    // SIGILL, SIGSEGV, SIGFPE, SIGBUS and SIGPIPE write a crash record to a
    // file next to the store (async-signal-safe calls only); the next start
    // stores it as a "da_crash" event and the upload sends it.
    void enableCrashReporting();
    // The current thread's call stack, at most 128 frames, one symbol text each.
    static std::vector<std::string> getBacktrace();
    // Records "da_crash" with name, call stack and the current thread's name;
    // at most ten per process.
    static void saveUnhandledExceptionInfo(const std::optional<std::string>& name,
                                           const std::optional<std::string>& callstack);

    // --- Recording; each hands a record step to the queue. ---
    // attributes: a JSON object, or null for none.
    void trackEvent(const std::string& eventName);
    void trackEvent(const std::string& eventName, const Json& attributes);
    void trackEvent(const std::string& eventName, const std::string& category, const std::string& label);
    void trackEvent(const std::string& eventName, const std::string& category, const std::string& label,
                    const Json& attributes);
    void trackEvent(const std::string& eventName, std::int32_t costTime, const std::string& category,
                    const std::string& label);
    void trackEvent(const std::string& eventName, std::int32_t costTime, const std::string& category,
                    const std::string& label, const Json& attributes);
    void trackEvent(const std::optional<std::string>& eventName, std::int32_t costTime, double latitude,
                    double longitude, const std::optional<std::string>& category,
                    const std::optional<std::string>& label, const Json& attributes, bool mustInSession);

    void loginUser(const std::string& userId);
    void logoutUser();
    void setLocation(double latitude, double longitude);
    // "da_multi_cat": "eventId", then up to ten items as "primeId",
    // "primeLabel", "subId", ... "fifthLabel".
    void trackEvent(const std::string& eventId, std::int32_t costTime, const std::vector<std::string>& categories);
    void trackException(const std::optional<std::string>& name, const std::optional<std::string>& reason);
    void trackExceptionWithName(const std::optional<std::string>& name, const std::optional<std::string>& reason,
                                const std::optional<std::string>& callstack);
    void trackSearch(const std::optional<std::string>& keyword, const std::optional<std::string>& searchType);
    void trackShare(const std::optional<std::string>& content, const std::optional<std::string>& from,
                    const std::optional<std::string>& to);
    void trackComment(const std::optional<std::string>& content, const std::optional<std::string>& item);
    void trackFavorite(const std::optional<std::string>& from);
    void trackScreen(const std::optional<std::string>& screenName);
    void trackOnMissionBegan(const std::optional<std::string>& missionId);
    void trackOnMissionAccomplished(const std::optional<std::string>& missionId);
    void trackOnMissionFailed(const std::optional<std::string>& missionId, const std::optional<std::string>& reason);

    // --- For the app host and tests. ---
    // Runs block on the tracker's queue, after the work handed over before,
    // and waits for it; the store may be read there.
    void performAndWait(const std::function<void(DADatabase*)>& block);
    // Waits until every step of the tracker's group (closings, uploads and
    // their requests, campaign activations) has finished.
    void waitForGroup();
    bool isSessionOpen() const;
    std::string sessionUUID() const;
    std::int64_t sessionNumber() const;
    std::optional<std::string> appKey() const;
    std::optional<std::string> appVersion() const;
    std::optional<std::string> appChannel() const;
    std::string userId() const;

    RIVizodud();
    ~RIVizodud() override;

    // Builds attributes from (key, value) pairs in order; the first missing
    // value ends them.
    static Json orderedAttributes(const std::vector<std::pair<std::string, std::optional<std::string>>>& pairs);

private:
    struct State;
    struct Hooks;
    void startOnQueue(const std::string& appKey, const std::string& appVersion, const std::string& appChannel,
                      bool autoUpload, bool sendOnWifi, const std::optional<std::string>& customUDID);
    void openSession();
    void resumeSession();
    void closeSession();
    void recordStep(const std::optional<std::string>& name, double cost, double latitude, double longitude,
                    const std::optional<std::string>& category, const std::optional<std::string>& label,
                    const Json& attributes, bool mustInSession, std::optional<double> occurTime = std::nullopt);
    void keepStoreWithinLimit(DADatabase& store);
    void uploadTask();
    bool sendData(const NSData& data, const std::string& url);
    void sendOnQueue(const NSData& body);
    void activateCampaign(const std::optional<std::string>& key, const std::optional<std::string>& appVersion,
                          const std::optional<std::string>& appChannel);
    void storeCrashRecordsFromLastRun();
    // Runs block on the queue, catching and logging what it throws.
    void guarded(const char* operation, const std::function<void()>& block);
    void async(const char* operation, std::function<void()> block, bool inGroup = false);
    void registerHooks();
    void unregisterHooks();

    dispatch_queue_t dispatchQueue_;
    dispatch_group_t dispatchGroup_;
    std::unique_ptr<State> state_;  // used on dispatchQueue_ only
    std::unique_ptr<Hooks> hooks_;  // main thread

public:
    // --- Helpers of the upload, shared with the campaign activation. ---
    // gzip (deflate, window bits 31, level default); the input itself when
    // empty; none when compression cannot start.
    static std::optional<NSData> gzipDeflateData(const NSData& data);
    static std::optional<NSData> encryptData(const NSData& data);
    static std::optional<NSData> encryptCampaignInfo(const NSData& data);
    // 40 lower-case hexadecimal digits of the SHA-1 of the UTF-8 bytes.
    static std::string SHA1(const std::string& text);
    // A new UUID text, 36 characters, upper case.
    static std::string uuid();
    // Whether a receiver URL may be used: https, or http on the loopback host.
    static bool isAllowedReceiverURL(const std::string& url);
};
