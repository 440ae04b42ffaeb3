#include "Platform/ThirdParty/Flurry/Flurry.h"

#include <mutex>
#include <nlohmann/json.hpp>

#include "Platform/Foundation/NSObject.h"

namespace {

struct Recording {
    std::mutex mutex;
    std::vector<Flurry::RecordedEvent> events;
    Flurry::RecordedState state;
};

Recording& recording() {
    static Recording instance;
    return instance;
}

void record(Flurry::RecordedEvent::Kind kind, const std::string& name, const Json* parameters, bool timed) {
    auto& r = recording();
    Flurry::RecordedEvent event;
    event.kind = kind;
    event.name = name;
    if (parameters && !parameters->is_null()) event.parameters = std::make_shared<const Json>(*parameters);
    event.timed = timed;
    std::lock_guard<std::mutex> lock(r.mutex);
    event.inSession = r.state.sessionAPIKey.has_value();
    r.events.push_back(std::move(event));
}

}  // namespace

void Flurry::setCrashReportingEnabled(bool enabled) {
    auto& r = recording();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.state.crashReportingEnabled = enabled;
}

void Flurry::setAppVersion(const std::string& version) {
    auto& r = recording();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.state.appVersion = version;
}

void Flurry::startSession(const std::string& apiKey) {
    auto& r = recording();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.state.sessionAPIKey = apiKey;
}

void Flurry::logEvent(const std::string& eventName) {
    record(RecordedEvent::Kind::Event, eventName, nullptr, false);
}

void Flurry::logEvent(const std::string& eventName, const Json& parameters) {
    record(RecordedEvent::Kind::Event, eventName, &parameters, false);
}

void Flurry::logEvent(const std::string& eventName, bool timed) {
    record(RecordedEvent::Kind::Event, eventName, nullptr, timed);
}

void Flurry::logEvent(const std::string& eventName, const Json& parameters, bool timed) {
    record(RecordedEvent::Kind::Event, eventName, &parameters, timed);
}

void Flurry::endTimedEvent(const std::string& eventName, const Json& parameters) {
    record(RecordedEvent::Kind::EndTimedEvent, eventName, &parameters, false);
}

void Flurry::setGender(const std::string& gender) {
    auto& r = recording();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.state.gender = gender;
}

void Flurry::setLatitude(double latitude, double longitude, float horizontalAccuracy, float verticalAccuracy) {
    auto& r = recording();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.state.location = RecordedState::Location{latitude, longitude, horizontalAccuracy, verticalAccuracy};
}

void Flurry::logAllPageViewsForTarget(const std::shared_ptr<NSObject>& target) {
    if (!target) return;
    auto& r = recording();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.state.pageViewTargets.push_back(target);
}

std::vector<Flurry::RecordedEvent> Flurry::recordedEvents() {
    auto& r = recording();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.events;
}

Flurry::RecordedState Flurry::recordedState() {
    auto& r = recording();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.state;
}

void Flurry::resetRecording() {
    auto& r = recording();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.events.clear();
    r.state = RecordedState{};
}
