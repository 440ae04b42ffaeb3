#include "Platform/CoreLocation/CLLocationManager.h"

#include <algorithm>

#include "Platform/CoreLocation/CLError.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSBundle.h"
#include "Platform/Foundation/PlatformThreadCheck.h"

#include <nlohmann/json.hpp>

namespace {
struct LocationSystem {
    CLAuthorizationStatus status = kCLAuthorizationStatusNotDetermined;
    bool enabled = true;
    std::optional<std::string> prompt;
    std::vector<std::string> prompts;
    std::shared_ptr<CLLocation> last;
    std::vector<std::weak_ptr<CLLocationManager>> managers;
    std::vector<std::string> console;
};

LocationSystem& locationSystem() {
    static LocationSystem system;
    return system;
}

bool locationAuthorized(CLAuthorizationStatus status) {
    return status == kCLAuthorizationStatusAuthorizedAlways || status == kCLAuthorizationStatusAuthorizedWhenInUse;
}

bool locationRefused() {
    const auto& system = locationSystem();
    return !system.enabled || system.status == kCLAuthorizationStatusDenied ||
           system.status == kCLAuthorizationStatusRestricted;
}

// The live managers, pruned.
std::vector<std::shared_ptr<CLLocationManager>> locationManagers() {
    auto& list = locationSystem().managers;
    std::vector<std::shared_ptr<CLLocationManager>> live;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const std::weak_ptr<CLLocationManager>& weak) {
                                  auto manager = weak.lock();
                                  if (manager) live.push_back(manager);
                                  return !manager;
                              }),
               list.end());
    return live;
}

void locationRequestAuthorization(const char* kind, const char* infoKey) {
    auto& system = locationSystem();
    if (system.status != kCLAuthorizationStatusNotDetermined || system.prompt) return;
    const Json explanation = NSBundle::mainBundle()->objectForInfoDictionaryKey(infoKey);
    if (!explanation.is_string() || explanation.get<std::string>().empty()) {
        system.console.push_back(std::string("This app has attempted to access privacy-sensitive data without a "
                                             "usage description. The app's Info.plist must contain an \"") +
                                 infoKey +
                                 "\" key with a string value explaining to the user how the app uses this "
                                 "data.");
        return;
    }
    system.prompt = kind;
    system.prompts.push_back(kind);
}
}  // namespace

CLLocationManager::CLLocationManager() = default;
CLLocationManager::~CLLocationManager() = default;

CLAuthorizationStatus CLLocationManager::authorizationStatus() {
    return locationSystem().status;
}

bool CLLocationManager::locationServicesEnabled() {
    return locationSystem().enabled;
}

void CLLocationManager::enlist() {
    auto& list = locationSystem().managers;
    auto me = self<CLLocationManager>();
    for (const auto& weak : list)
        if (weak.lock() == me) return;
    list.push_back(me);
}

void CLLocationManager::setDelegate(const std::shared_ptr<CLLocationManagerDelegate>& delegate) {
    ZUN_ASSERT_MAIN_THREAD();
    delegate_ = delegate;
    enlist();
    if (!delegate || toldFirstStatus_) return;
    toldFirstStatus_ = true;
    std::weak_ptr<CLLocationManager> weak = self<CLLocationManager>();
    dispatch_async(dispatch_get_main_queue(), [weak] {
        auto me = weak.lock();
        if (!me) return;
        if (auto d = me->delegate()) d->locationManagerDidChangeAuthorizationStatus(me, authorizationStatus());
    });
}

std::shared_ptr<CLLocation> CLLocationManager::location() const {
    return locationSystem().last;
}

bool CLLocationManager::authorized() const {
    return locationSystem().enabled && locationAuthorized(locationSystem().status);
}

void CLLocationManager::requestWhenInUseAuthorization() {
    ZUN_ASSERT_MAIN_THREAD();
    locationRequestAuthorization("whenInUse", "NSLocationWhenInUseUsageDescription");
}

void CLLocationManager::requestAlwaysAuthorization() {
    ZUN_ASSERT_MAIN_THREAD();
    locationRequestAuthorization("always", "NSLocationAlwaysUsageDescription");
}

void CLLocationManager::startUpdatingLocation() {
    ZUN_ASSERT_MAIN_THREAD();
    enlist();
    updating_ = true;
    lastDelivered_.reset();
    if (locationRefused()) refuseLater();
}

void CLLocationManager::stopUpdatingLocation() {
    ZUN_ASSERT_MAIN_THREAD();
    updating_ = false;
    oneShot_ = false;
    ++requestGeneration_;
}

void CLLocationManager::requestLocation() {
    ZUN_ASSERT_MAIN_THREAD();
    enlist();
    oneShot_ = true;
    bestSeen_.reset();
    const unsigned long generation = ++requestGeneration_;
    if (locationRefused()) {
        refuseLater();
        return;
    }
    if (!authorized()) return;  // waits for the user's answer
    std::weak_ptr<CLLocationManager> weak = self<CLLocationManager>();
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, static_cast<int64_t>(kRequestTimeout * NSEC_PER_SEC)),
                   dispatch_get_main_queue(), bindWeak(weak, &CLLocationManager::requestTimedOut, generation));
}

void CLLocationManager::refuseLater() {
    std::weak_ptr<CLLocationManager> weak = self<CLLocationManager>();
    dispatch_async(dispatch_get_main_queue(), [weak] {
        auto me = weak.lock();
        if (me && (me->updating_ || me->oneShot_) && locationRefused()) me->fail(kCLErrorDenied);
    });
}

void CLLocationManager::fail(long code) {
    if (code != kCLErrorLocationUnknown) oneShot_ = false;
    auto me = self<CLLocationManager>();
    if (auto d = delegate()) d->locationManagerDidFailWithError(me, NSError::errorWithDomain(kCLErrorDomain, code));
}

void CLLocationManager::deliver(const std::shared_ptr<CLLocation>& fix) {
    lastDelivered_ = fix;
    auto me = self<CLLocationManager>();
    if (auto d = delegate()) d->locationManagerDidUpdateLocations(me, {fix});
}

void CLLocationManager::locationArrived(const std::shared_ptr<CLLocation>& fix) {
    if (!authorized()) return;
    bool wanted = false;
    if (updating_) {
        wanted =
            distanceFilter_ < 0 || !lastDelivered_ || fix->distanceFromLocation(*lastDelivered_) >= distanceFilter_;
    }
    if (oneShot_) {
        const double accuracy = fix->horizontalAccuracy();
        const bool goodEnough = accuracy >= 0 && (desiredAccuracy_ <= 0 || accuracy <= desiredAccuracy_);
        if (goodEnough) {
            oneShot_ = false;
            ++requestGeneration_;
            wanted = true;
        } else if (accuracy >= 0 && (!bestSeen_ || accuracy < bestSeen_->horizontalAccuracy())) {
            bestSeen_ = fix;
        }
    }
    if (wanted) deliver(fix);
}

void CLLocationManager::requestTimedOut(unsigned long generation) {
    if (generation != requestGeneration_ || !oneShot_) return;
    oneShot_ = false;
    if (bestSeen_) {
        auto best = std::move(bestSeen_);
        deliver(best);
    } else {
        fail(kCLErrorLocationUnknown);
    }
}

void CLLocationManager::statusChanged(CLAuthorizationStatus status) {
    auto me = self<CLLocationManager>();
    if (auto d = delegate()) d->locationManagerDidChangeAuthorizationStatus(me, status);
    if (locationRefused()) {
        if (updating_ || oneShot_) fail(kCLErrorDenied);
        return;
    }
    if (oneShot_ && authorized()) {
        const unsigned long generation = ++requestGeneration_;
        std::weak_ptr<CLLocationManager> weak = me;
        dispatch_after(dispatch_time(DISPATCH_TIME_NOW, static_cast<int64_t>(kRequestTimeout * NSEC_PER_SEC)),
                       dispatch_get_main_queue(), bindWeak(weak, &CLLocationManager::requestTimedOut, generation));
    }
}

CLAuthorizationStatus PlatformLocationServices::authorizationStatus() {
    return locationSystem().status;
}

void PlatformLocationServices::setAuthorizationStatus(CLAuthorizationStatus status) {
    ZUN_ASSERT_MAIN_THREAD();
    auto& system = locationSystem();
    if (system.status == status) return;
    system.status = status;
    for (const auto& manager : locationManagers()) manager->statusChanged(status);
}

bool PlatformLocationServices::locationServicesEnabled() {
    return locationSystem().enabled;
}

void PlatformLocationServices::setLocationServicesEnabled(bool enabled) {
    locationSystem().enabled = enabled;
}

std::optional<std::string> PlatformLocationServices::shownAuthorizationPrompt() {
    return locationSystem().prompt;
}

const std::vector<std::string>& PlatformLocationServices::authorizationPromptsShown() {
    return locationSystem().prompts;
}

bool PlatformLocationServices::answerAuthorizationPrompt(bool allow) {
    ZUN_ASSERT_MAIN_THREAD();
    auto& system = locationSystem();
    if (!system.prompt) return false;
    const bool always = *system.prompt == "always";
    system.prompt.reset();
    setAuthorizationStatus(!allow   ? kCLAuthorizationStatusDenied
                           : always ? kCLAuthorizationStatusAuthorizedAlways
                                    : kCLAuthorizationStatusAuthorizedWhenInUse);
    return true;
}

void PlatformLocationServices::simulateLocation(const std::shared_ptr<CLLocation>& fix) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!fix) return;
    locationSystem().last = fix;
    for (const auto& manager : locationManagers()) manager->locationArrived(fix);
}

void PlatformLocationServices::simulateLocationFailure() {
    ZUN_ASSERT_MAIN_THREAD();
    for (const auto& manager : locationManagers()) {
        if (manager->oneShot_ && manager->authorized()) {
            manager->oneShot_ = false;
            ++manager->requestGeneration_;
            manager->fail(kCLErrorLocationUnknown);
        }
    }
}

std::shared_ptr<CLLocation> PlatformLocationServices::lastLocation() {
    return locationSystem().last;
}

const std::vector<std::string>& PlatformLocationServices::consoleMessages() {
    return locationSystem().console;
}
