#include "SDKs/Analytics/RIVizodud.h"

#include <cstdio>
#include <nlohmann/json.hpp>

struct RIVizodud::State {
    bool started = false;
    bool campaignEnabled = false;
    std::optional<std::string> appKey;
    std::optional<std::string> appVersion;
    std::optional<std::string> appChannel;
    std::optional<std::string> userId;
    std::optional<std::string> lastScreenName;
    std::int64_t sessionNumber = 0;
    std::vector<RIVizodudEvent> events;
};

RIVizodud::RIVizodud()
    : queue_(dispatch_queue_create("RIVizodudTrackerQueue", DISPATCH_QUEUE_SERIAL)),
      state_(std::make_unique<State>()) {}

RIVizodud::~RIVizodud() = default;

std::shared_ptr<RIVizodud> RIVizodud::sharedTracker() {
    static const std::shared_ptr<RIVizodud> tracker = std::make_shared<RIVizodud>();
    return tracker;
}

void RIVizodud::startTrackerWithAppKey(const std::string& appKey, const std::string& appVersion,
                                       const std::string& appChannel) {
    auto self = this->self<RIVizodud>();
    dispatch_async(queue_, [self, appKey, appVersion, appChannel] {
        State& state = *self->state_;
        if (appKey.empty()) {
            std::fprintf(stderr, "RIVizodud: the tracker cannot start without an app key\n");
            return;
        }
        if (state.appKey && *state.appKey != appKey) state.events.clear();
        state.appKey = appKey;
        state.appVersion = appVersion;
        state.appChannel = appChannel;
        state.userId.reset();
        state.lastScreenName.reset();
        state.started = true;
        ++state.sessionNumber;
    });
}

void RIVizodud::enableCampaign() {
    auto self = this->self<RIVizodud>();
    dispatch_async(queue_, [self] { self->state_->campaignEnabled = true; });
}

void RIVizodud::trackEvent(const std::string& eventName) {
    trackEvent(eventName, Json());
}

void RIVizodud::trackEvent(const std::string& eventName, const Json& attributes) {
    RIVizodudEvent event;
    event.name = eventName;
    if (attributes.is_object()) event.attributes = std::make_shared<const Json>(attributes);
    auto self = this->self<RIVizodud>();
    dispatch_async(queue_, [self, event = std::move(event)]() mutable { self->record(std::move(event)); });
}

void RIVizodud::loginUser(const std::string& userId) {
    auto self = this->self<RIVizodud>();
    dispatch_async(queue_, [self, userId] {
        self->state_->userId = userId;
        RIVizodudEvent event;
        event.name = "da_u_login";
        self->record(std::move(event));
    });
}

void RIVizodud::logoutUser() {
    auto self = this->self<RIVizodud>();
    dispatch_async(queue_, [self] {
        RIVizodudEvent event;
        event.name = "da_u_logout";
        self->record(std::move(event));
        self->state_->userId.reset();
    });
}

void RIVizodud::setLocation(double latitude, double longitude) {
    auto self = this->self<RIVizodud>();
    dispatch_async(queue_, [self, latitude, longitude] {
        RIVizodudEvent event;
        event.name = "da_location";
        event.location = RIVizodudEvent::Location{latitude, longitude};
        self->record(std::move(event));
    });
}

void RIVizodud::record(RIVizodudEvent event) {
    State& state = *state_;
    if (!state.started) return;  // outside a session nothing is recorded
    event.userId = state.userId;
    event.sessionNumber = state.sessionNumber;
    state.events.push_back(std::move(event));
}

void RIVizodud::readState(const std::function<void(const State&)>& block) const {
    const State& state = *state_;
    dispatch_sync(queue_, [&] { block(state); });
}

std::vector<RIVizodudEvent> RIVizodud::events() const {
    std::vector<RIVizodudEvent> result;
    readState([&](const State& state) { result = state.events; });
    return result;
}

bool RIVizodud::isStarted() const {
    bool result = false;
    readState([&](const State& state) { result = state.started; });
    return result;
}

bool RIVizodud::isCampaignEnabled() const {
    bool result = false;
    readState([&](const State& state) { result = state.campaignEnabled; });
    return result;
}

std::optional<std::string> RIVizodud::appKey() const {
    std::optional<std::string> result;
    readState([&](const State& state) { result = state.appKey; });
    return result;
}

std::optional<std::string> RIVizodud::appVersion() const {
    std::optional<std::string> result;
    readState([&](const State& state) { result = state.appVersion; });
    return result;
}

std::optional<std::string> RIVizodud::appChannel() const {
    std::optional<std::string> result;
    readState([&](const State& state) { result = state.appChannel; });
    return result;
}

std::optional<std::string> RIVizodud::userId() const {
    std::optional<std::string> result;
    readState([&](const State& state) { result = state.userId; });
    return result;
}
