#include "Platform/CoreSpotlight/NSUserActivity.h"

#include <nlohmann/json.hpp>

namespace {
struct UserActivityRegistry {
    std::weak_ptr<NSUserActivity> current;
    std::vector<std::shared_ptr<NSUserActivity>> madeCurrent;
};

UserActivityRegistry& userActivityRegistry() {
    static UserActivityRegistry registry;
    return registry;
}
}  // namespace

void NSUserActivity::addUserInfoEntriesFromDictionary(const Json& entries) {
    if (!entries.is_object()) return;
    if (!userInfo.is_object()) userInfo = Json::object();
    for (auto it = entries.begin(); it != entries.end(); ++it) userInfo[it.key()] = it.value();
}

void NSUserActivity::becomeCurrent() {
    if (invalidated_) return;
    auto& registry = userActivityRegistry();
    auto me = self<NSUserActivity>();
    registry.current = me;
    registry.madeCurrent.push_back(me);
    // The record is for tests; a long run keeps the latest ones.
    if (registry.madeCurrent.size() > 256) registry.madeCurrent.erase(registry.madeCurrent.begin());
}

void NSUserActivity::resignCurrent() {
    auto& registry = userActivityRegistry();
    if (registry.current.lock().get() == this) registry.current.reset();
}

void NSUserActivity::invalidate() {
    resignCurrent();
    invalidated_ = true;
}

bool NSUserActivity::isCurrent() const {
    return userActivityRegistry().current.lock().get() == this;
}

std::shared_ptr<NSUserActivity> NSUserActivity::platformCurrentActivity() {
    return userActivityRegistry().current.lock();
}

const std::vector<std::shared_ptr<NSUserActivity>>& NSUserActivity::platformActivitiesMadeCurrent() {
    return userActivityRegistry().madeCurrent;
}
