#pragma once
#include <string>

#include "General/Analytics/ZUNAnalyticsEventOperations.h"
#include "Platform/ThirdParty/Flurry/Flurry.h"

// The analytics facade over the outside analytics service: every class-level
// operation of Flurry (sessions, events, timed events, gender, location, page
// views) plus the shared event vocabulary, whose events end in Flurry's
// logEvent. Class-level operations only.
class FlurryWrapper : public Flurry, public ZUNAnalyticsEventOperations<FlurryWrapper> {
public:
    using Text = ZUNAnalyticsEventOperations<FlurryWrapper>::Text;

    static constexpr const char* kFlurryAPIKey = "Q4MXW8RZC2KD6VNH5TLA";

    // "PV_TAB_GAME" with "game_code"; a timed event when timed is set.
    static void logPVOfGameTab(const Text& gameCode, bool timed);
    // Ends the timed "PV_TAB_GAME" with the same parameters.
    static void endTimedEventOfGameTabPVWithGameCode(const Text& gameCode);

private:
    friend class ZUNAnalyticsEventOperations<FlurryWrapper>;
    using EmoticonId = std::int32_t;
    static void recordEvent(const std::string& eventName, const Json& parameters, bool timed);
};
