#pragma once
#include <memory>
#include <string>

#include "General/Analytics/ZUNAnalyticsEventOperations.h"

class RIVizodud;

// The analytics facade over the publisher's tracker (RIVizodud): the shared
// event vocabulary plus the tracker's start and user data. Class-level
// operations only; no state of its own.
class GaugewellWrapper : public ZUNAnalyticsEventOperations<GaugewellWrapper> {
public:
    static constexpr const char* kAnalyticsAppChannel = "AppStore";
    // Keys of the bundle configuration ("configuration.plist").
    static constexpr const char* kAppKeyConfigurationKey = "GaugewellAppKey";
    static constexpr const char* kEventReceiverConfigurationKey = "GaugewellEventReceiverURL";
    static constexpr const char* kCampaignReceiverConfigurationKey = "GaugewellCampaignReceiverURL";

    // Gives the tracker its receivers (bundle configuration) and keys (build
    // settings), then starts it with the configured app key, the bundle's
    // short version and the channel, and enables the campaign. Called once at
    // launch. Without an app key in the configuration the tracker is not
    // started (a log line says so) and records nothing.
    static void setup();
    // The shared tracker.
    static std::shared_ptr<RIVizodud> tracker();

    // parameters: a JSON object of text keys to text or number values.
    static void logEvent(const std::string& eventName);
    static void logEvent(const std::string& eventName, const Json& parameters);

    static void loginUser(const std::string& userId);
    static void logoutUser();
    static void setLocation(double latitude, double longitude);
    // "male" logs the event "男", "female" the event "女"; anything else nothing.
    static void setGender(const Text& gender);

    // Tab page views ("PV_TAB_GAME" with "game_code", "PV_TAB_DISCOVERY", "PV_TAB_MINE").
    static void logPVOfGameTab(const Text& gameCode);
    static void logDiscoverTab();
    static void logMineTab();

private:
    friend class ZUNAnalyticsEventOperations<GaugewellWrapper>;
    using EmoticonId = std::int64_t;
    // The tracker has no timed events: timed is ignored.
    static void recordEvent(const std::string& eventName, const Json& parameters, bool timed);
};
