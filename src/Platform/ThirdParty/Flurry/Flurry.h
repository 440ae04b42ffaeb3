#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Json.h"

class NSObject;

// Stand-in for the client of the outside usage-analytics service. It sends
// nothing: every call is recorded in memory, in call order, so that tests and
// the app host can see what the app asked of the service. Class-level
// operations only; safe from any thread.
class Flurry {
public:
    Flurry() = delete;

    // Session set-up.
    static void setCrashReportingEnabled(bool enabled);
    static void setAppVersion(const std::string& version);
    static void startSession(const std::string& apiKey);

    // Events: a name and an optional parameter dictionary (a JSON object of
    // text keys to text or number values; null for none).
    static void logEvent(const std::string& eventName);
    static void logEvent(const std::string& eventName, const Json& parameters);
    static void logEvent(const std::string& eventName, bool timed);
    static void logEvent(const std::string& eventName, const Json& parameters, bool timed);
    static void endTimedEvent(const std::string& eventName, const Json& parameters);

    // User data: the gender ("m" or "f") and the location.
    static void setGender(const std::string& gender);
    static void setLatitude(double latitude, double longitude, float horizontalAccuracy, float verticalAccuracy);

    // Counts a page view for every controller the navigation or tab bar
    // controller shows (kept weakly).
    static void logAllPageViewsForTarget(const std::shared_ptr<NSObject>& target);

    // --- What was recorded (not part of the service's interface). ---

    struct RecordedEvent {
        enum class Kind { Event, EndTimedEvent };
        Kind kind = Kind::Event;
        std::string name;
        std::shared_ptr<const Json> parameters;  // null when none were given
        bool timed = false;
        bool inSession = false;  // startSession had been called before
    };
    struct RecordedState {
        bool crashReportingEnabled = false;
        std::optional<std::string> appVersion;
        std::optional<std::string> sessionAPIKey;
        std::optional<std::string> gender;
        struct Location {
            double latitude = 0, longitude = 0;
            float horizontalAccuracy = 0, verticalAccuracy = 0;
        };
        std::optional<Location> location;
        std::vector<std::weak_ptr<NSObject>> pageViewTargets;
    };

    static std::vector<RecordedEvent> recordedEvents();
    static RecordedState recordedState();
    // Forgets every recorded event and setting.
    static void resetRecording();
};
