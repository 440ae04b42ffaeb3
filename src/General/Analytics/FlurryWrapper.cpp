#include "General/Analytics/FlurryWrapper.h"

#include <nlohmann/json.hpp>

namespace {

Json gameTabParameters(const FlurryWrapper::Text& gameCode) {
    return Json{{"game_code", gameCode && !gameCode->empty() ? *gameCode : std::string()}};
}

}  // namespace

void FlurryWrapper::logPVOfGameTab(const Text& gameCode, bool timed) {
    logEvent("PV_TAB_GAME", gameTabParameters(gameCode), timed);
}

void FlurryWrapper::endTimedEventOfGameTabPVWithGameCode(const Text& gameCode) {
    endTimedEvent("PV_TAB_GAME", gameTabParameters(gameCode));
}

void FlurryWrapper::recordEvent(const std::string& eventName, const Json& parameters, bool timed) {
    if (parameters.is_null()) {
        logEvent(eventName, timed);
    } else {
        logEvent(eventName, parameters, timed);
    }
}
