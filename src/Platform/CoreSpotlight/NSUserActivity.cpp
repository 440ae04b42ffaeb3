/*
 * Tracks, for the whole process, which activity is current and which ones were made current, so
 * that the static platform getters can hand them back. The instance methods and those getters
 * share one registry with no lock, which is why they run the main-thread check first. invalidate
 * works through resignCurrent, and its flag then turns later becomeCurrent calls into no-ops.
 */
#include "Platform/CoreSpotlight/NSUserActivity.h"

#include "Platform/Foundation/PlatformThreadCheck.h"

#include <nlohmann/json.hpp>

namespace {
struct UserActivityRegistry {
    // Weak, so this link alone keeps no activity alive; madeCurrent holds the strong references.
    std::weak_ptr<NSUserActivity> current;
    std::vector<std::shared_ptr<NSUserActivity>> madeCurrent;
};

UserActivityRegistry& userActivityRegistry() {
    static UserActivityRegistry registry;
    return registry;
}
}  // namespace

void NSUserActivity::addUserInfoEntriesFromDictionary(const Json& entries) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!entries.is_object()) return;
    if (!userInfo.is_object()) userInfo = Json::object();
    // An entry whose key userInfo already has replaces the old value; other keys stay.
    for (auto it = entries.begin(); it != entries.end(); ++it) userInfo[it.key()] = it.value();
}

void NSUserActivity::becomeCurrent() {
    ZUN_ASSERT_MAIN_THREAD();
    if (invalidated_) return;
    auto& registry = userActivityRegistry();
    auto me = self<NSUserActivity>();
    registry.current = me;
    registry.madeCurrent.push_back(me);
    // The record is for tests; a long run keeps the latest ones.
    if (registry.madeCurrent.size() > 256) registry.madeCurrent.erase(registry.madeCurrent.begin());
}

void NSUserActivity::resignCurrent() {
    ZUN_ASSERT_MAIN_THREAD();
    auto& registry = userActivityRegistry();
    if (registry.current.lock().get() == this) registry.current.reset();
}

void NSUserActivity::invalidate() {
    ZUN_ASSERT_MAIN_THREAD();
    resignCurrent();
    invalidated_ = true;
}

bool NSUserActivity::isCurrent() const {
    ZUN_ASSERT_MAIN_THREAD();
    return userActivityRegistry().current.lock().get() == this;
}

std::shared_ptr<NSUserActivity> NSUserActivity::platformCurrentActivity() {
    ZUN_ASSERT_MAIN_THREAD();
    return userActivityRegistry().current.lock();
}

const std::vector<std::shared_ptr<NSUserActivity>>& NSUserActivity::platformActivitiesMadeCurrent() {
    ZUN_ASSERT_MAIN_THREAD();
    return userActivityRegistry().madeCurrent;
}
