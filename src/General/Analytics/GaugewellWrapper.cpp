#include "General/Analytics/GaugewellWrapper.h"

#include <nlohmann/json.hpp>

#include "General/Analytics/GaugewellKeys.h"
#include "General/Configuration/ZUNConfigurationReader.h"
#include "Platform/Foundation/NSBundle.h"
#include "SDKs/Analytics/RIVizodud.h"

void GaugewellWrapper::setup() {
    const auto reader = ZUNConfigurationReader::reader();
    const auto text = [&](const char* key) {
        const Json value = reader->objectForKey(key);
        return value.is_string() ? value.get<std::string>() : std::string();
    };
    RIVizodudConfiguration configuration;
    configuration.eventReceiverURL = text(kEventReceiverConfigurationKey);
    configuration.campaignReceiverURL = text(kCampaignReceiverConfigurationKey);
    configuration.batchKey = GaugewellKeys::batchKey();
    configuration.campaignKey = GaugewellKeys::campaignKey();
    RIVizodud::setConfiguration(std::move(configuration));

    const Json version = NSBundle::mainBundle()->objectForInfoDictionaryKey("CFBundleShortVersionString");
    auto tracker = GaugewellWrapper::tracker();
    tracker->startTrackerWithAppKey(text(kAppKeyConfigurationKey),
                                    version.is_string() ? version.get<std::string>() : std::string(),
                                    kAnalyticsAppChannel);
    tracker->enableCampaign();
}

std::shared_ptr<RIVizodud> GaugewellWrapper::tracker() {
    return RIVizodud::sharedTracker();
}

void GaugewellWrapper::logEvent(const std::string& eventName) {
    tracker()->trackEvent(eventName);
}

void GaugewellWrapper::logEvent(const std::string& eventName, const Json& parameters) {
    tracker()->trackEvent(eventName, parameters);
}

void GaugewellWrapper::loginUser(const std::string& userId) {
    tracker()->loginUser(userId);
}

void GaugewellWrapper::logoutUser() {
    tracker()->logoutUser();
}

void GaugewellWrapper::setLocation(double latitude, double longitude) {
    tracker()->setLocation(latitude, longitude);
}

void GaugewellWrapper::setGender(const Text& gender) {
    if (!gender) return;
    if (*gender == "male") {
        logEvent("男");
    } else if (*gender == "female") {
        logEvent("女");
    }
}

void GaugewellWrapper::logPVOfGameTab(const Text& gameCode) {
    logEvent("PV_TAB_GAME", Json{{"game_code", gameCode && !gameCode->empty() ? *gameCode : std::string()}});
}

void GaugewellWrapper::logDiscoverTab() {
    logEvent("PV_TAB_DISCOVERY");
}

void GaugewellWrapper::logMineTab() {
    logEvent("PV_TAB_MINE");
}

void GaugewellWrapper::recordEvent(const std::string& eventName, const Json& parameters, bool /*timed*/) {
    if (parameters.is_null()) {
        logEvent(eventName);
    } else {
        logEvent(eventName, parameters);
    }
}
