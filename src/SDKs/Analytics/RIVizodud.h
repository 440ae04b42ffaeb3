#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSObject.h"

// One event as the tracker keeps it until delivery.
struct RIVizodudEvent {
    std::string name;
    std::shared_ptr<const Json> attributes;  // JSON object of text keys to text or number values; null: none
    double costTime = 0;
    std::string category;
    std::string label;
    struct Location {
        double latitude = 0, longitude = 0;
    };
    std::optional<Location> location;
    std::optional<std::string> userId;  // the user id set when the event was recorded
    std::int64_t sessionNumber = 0;     // 1 for the first session of the run
};

// The publisher's event tracker: the smallest interface the app uses.
//
// Every operation returns at once; the work runs in call order on the
// tracker's own serial queue. Events are recorded only inside a session
// (from a successful start on) and kept in memory, in order.
//
// DELIVERY IS NOT BUILT YET: nothing is stored on disk and nothing is
// uploaded; the recorded events stay in memory for the delivery work to take
// over (events() gives them in order).
class RIVizodud : public NSObject {
public:
    // The one tracker of the process, created on first use (thread-safe).
    static std::shared_ptr<RIVizodud> sharedTracker();

    // Starts the tracker: an empty app key aborts the start with a console
    // line. A key other than the one the tracker ran with before drops the
    // events it still holds. Stores key, version and channel, clears the user
    // id and the last screen name and opens a session.
    void startTrackerWithAppKey(const std::string& appKey, const std::string& appVersion,
                                const std::string& appChannel);
    // Queues the one-time campaign activation.
    void enableCampaign();

    void trackEvent(const std::string& eventName);
    // attributes: a JSON object, or null for none.
    void trackEvent(const std::string& eventName, const Json& attributes);

    // Sets the user id and records "da_u_login".
    void loginUser(const std::string& userId);
    // Records "da_u_logout" and clears the user id.
    void logoutUser();
    // Records "da_location" with the two coordinates (degrees).
    void setLocation(double latitude, double longitude);

    // --- State, read after the work queued before the call has run. ---

    std::vector<RIVizodudEvent> events() const;
    bool isStarted() const;
    bool isCampaignEnabled() const;
    std::optional<std::string> appKey() const;
    std::optional<std::string> appVersion() const;
    std::optional<std::string> appChannel() const;
    std::optional<std::string> userId() const;

    RIVizodud();
    ~RIVizodud() override;

private:
    struct State;
    void record(RIVizodudEvent event);
    // Runs block on the queue after the work queued before and waits for it.
    void readState(const std::function<void(const State&)>& block) const;

    dispatch_queue_t queue_;
    std::unique_ptr<State> state_;  // used on queue_ only
};
