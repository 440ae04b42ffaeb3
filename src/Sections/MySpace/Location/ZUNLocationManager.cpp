#include "Sections/MySpace/Location/ZUNLocationManager.h"

#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/UserInfo/ZUNRegion.h"
#include "General/Controls/ZUNAlertView.h"
#include "Platform/CoreLocation/CLError.h"
#include "Platform/CoreLocation/CLGeocoder.h"
#include "Platform/CoreLocation/CLLocation.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSBundle.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIApplication.h"

namespace {

bool beforeNine() {
    return PlatformDevice::compareSystemVersion("9.0") == NSOrderedAscending;
}

double now() {
    return NSDate::date().timeIntervalSince1970();
}

}  // namespace

namespace {

std::shared_ptr<ZUNLocationManager>& sharedManager() {
    static std::shared_ptr<ZUNLocationManager> instance;
    return instance;
}

}  // namespace

std::shared_ptr<ZUNLocationManager> ZUNLocationManager::manager() {
    ZUN_ASSERT_MAIN_THREAD();
    auto& instance = sharedManager();
    if (!instance) instance = create();
    return instance;
}

std::shared_ptr<ZUNLocationManager> ZUNLocationManager::create() {
    auto created = std::make_shared<ZUNLocationManager>(PassKey<ZUNLocationManager>());
    created->setUp();
    return created;
}

void ZUNLocationManager::resetSharedManager() {
    ZUN_ASSERT_MAIN_THREAD();
    sharedManager() = nullptr;
}

ZUNLocationManager::ZUNLocationManager(PassKey<ZUNLocationManager>) {}
ZUNLocationManager::~ZUNLocationManager() = default;

void ZUNLocationManager::setUp() {
    locationManager_ = std::make_shared<CLLocationManager>();
    locationManager_->setDelegate(NSObject::self<ZUNLocationManager>());
    locationManager_->setDesiredAccuracy(kCLLocationAccuracyKilometer);
}

bool ZUNLocationManager::placeIsFresh() const {
    return currentLocation_ && now() - placeTime_ < kPlaceReuseSeconds;
}

void ZUNLocationManager::requestAddress(AddressBlock block) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!geocoder_) geocoder_ = std::make_shared<CLGeocoder>();
    addressBlock_ = std::move(block);
    if (!placeIsFresh()) {
        // A place found long ago may no longer be where the user is.
        placemarks_.clear();
        currentLocation_ = nullptr;
    }
    if (!placemarks_.empty()) {
        const std::weak_ptr<ZUNLocationManager> weakSelf = NSObject::self<ZUNLocationManager>();
        const auto stored = placemarks_;
        dispatch_after(dispatch_time(DISPATCH_TIME_NOW, static_cast<int64_t>(kReplayDelay * NSEC_PER_SEC)),
                       dispatch_get_main_queue(),
                       bindWeak(weakSelf, &ZUNLocationManager::geocodingFinished, stored, nullptr));
        return;
    }
    if (currentLocation_) {
        reverseGeocode(currentLocation_);
        return;
    }
    const std::weak_ptr<ZUNLocationManager> weakSelf = NSObject::self<ZUNLocationManager>();
    requestLocation([weakSelf](const std::shared_ptr<CLLocation>& location, long code) {
        auto strong = weakSelf.lock();
        if (!strong) return;
        if (location) {
            strong->reverseGeocode(location);
        } else {
            strong->geocodingFinished({}, NSError::errorWithDomain("", code));
        }
    });
}

void ZUNLocationManager::reverseGeocode(const std::shared_ptr<CLLocation>& location) {
    const std::weak_ptr<ZUNLocationManager> weakSelf = NSObject::self<ZUNLocationManager>();
    geocoder_->reverseGeocodeLocation(
        location, [weakSelf](const std::vector<std::shared_ptr<CLPlacemark>>& found, const NSErrorPtr& error) {
            auto strong = weakSelf.lock();
            if (!strong) return;
            if (!found.empty()) {
                strong->placemarks_ = found;
                strong->placeTime_ = now();
            }
            strong->geocodingFinished(found, error);
        });
}

void ZUNLocationManager::geocodingFinished(const std::vector<std::shared_ptr<CLPlacemark>>& found,
                                           const NSErrorPtr& error) {
    if (!addressBlock_) return;
    const std::weak_ptr<ZUNLocationManager> weakSelf = NSObject::self<ZUNLocationManager>();
    dispatch_async(dispatch_get_main_queue(), [weakSelf, found, error] {
        auto strong = weakSelf.lock();
        if (!strong || !strong->addressBlock_) return;
        const auto block = strong->addressBlock_;
        if (found.empty()) {
            block(std::nullopt, kCodeFailed);
            return;
        }
        const auto& place = found.front();
        putLocationToServer(place);
        block(addressFromPlaceMark(place), error ? error->code() : kCodeSuccess);
    });
}

void ZUNLocationManager::requestLocation(LocationBlock block) {
    ZUN_ASSERT_MAIN_THREAD();
    locationBlock_ = std::move(block);
    waiting_ = true;
    denialReported_ = false;
    switch (CLLocationManager::authorizationStatus()) {
        case kCLAuthorizationStatusRestricted:
        case kCLAuthorizationStatusDenied:
            showAlert();
            // The caller hears of the denial now; the request still waits, so
            // a later grant locates again.
            answerLocation(nullptr, kCodeDenied);
            waiting_ = true;
            denialReported_ = true;
            break;
        case kCLAuthorizationStatusNotDetermined:
            if (beforeNine()) {
                locationManager_->startUpdatingLocation();
            } else {
                locationManager_->requestWhenInUseAuthorization();
            }
            break;
        case kCLAuthorizationStatusAuthorizedAlways:
        case kCLAuthorizationStatusAuthorizedWhenInUse:
            if (CLLocationManager::locationServicesEnabled()) {
                startLocating();
            } else {
                quickCallbackForError();
            }
            break;
    }
}

void ZUNLocationManager::startLocating() {
    if (beforeNine()) {
        locationManager_->startUpdatingLocation();
    } else {
        locationManager_->requestLocation();
    }
}

void ZUNLocationManager::answerLocation(const std::shared_ptr<CLLocation>& location, long code) {
    waiting_ = false;
    if (locationBlock_) locationBlock_(location, code);
}

void ZUNLocationManager::locationManagerDidUpdateLocations(const std::shared_ptr<CLLocationManager>& manager,
                                                           const std::vector<std::shared_ptr<CLLocation>>& locations) {
    if (locations.empty()) return;
    currentLocation_ = locations.back();
    placeTime_ = now();
    if (manager) manager->stopUpdatingLocation();
    answerLocation(currentLocation_, kCodeSuccess);
}

void ZUNLocationManager::locationManagerDidFailWithError(const std::shared_ptr<CLLocationManager>& manager,
                                                         const NSErrorPtr& error) {
    if (!waiting_) return;
    if (error && error->domain() == kCLErrorDomain && error->code() == kCLErrorDenied) {
        if (manager) manager->stopUpdatingLocation();
        if (denialReported_) return;  // told already
        denialReported_ = true;
        answerLocation(nullptr, kCodeDenied);
        waiting_ = true;  // a later grant locates again
        return;
    }
    answerLocation(nullptr, kCodeFailed);
}

void ZUNLocationManager::locationManagerDidChangeAuthorizationStatus(const std::shared_ptr<CLLocationManager>& manager,
                                                                     CLAuthorizationStatus status) {
    // Only a request that waits hears of a change; the status every new
    // manager is told at start answers nobody.
    if (!waiting_) return;
    switch (status) {
        case kCLAuthorizationStatusRestricted:
        case kCLAuthorizationStatusDenied:
            if (manager) manager->stopUpdatingLocation();
            if (denialReported_) break;  // told already
            denialReported_ = true;
            quickCallbackForError();
            waiting_ = true;
            break;
        case kCLAuthorizationStatusAuthorizedAlways:
        case kCLAuthorizationStatusAuthorizedWhenInUse:
            denialReported_ = false;
            if (startLoading) startLoading();
            if (manager) manager->stopUpdatingLocation();
            startLocating();
            break;
        case kCLAuthorizationStatusNotDetermined:
            break;
    }
}

void ZUNLocationManager::quickCallbackForError() {
    waiting_ = false;
    if (addressBlock_) {
        addressBlock_(std::nullopt, kCodeFailed);
    } else if (locationBlock_) {
        locationBlock_(nullptr, kCodeFailed);
    }
}

std::optional<std::vector<std::string>> ZUNLocationManager::addressFromPlaceMark(
    const std::shared_ptr<CLPlacemark>& placemark) {
    if (!placemark) return std::nullopt;
    if (placemark->ISOcountryCode == std::optional<std::string>("CN")) {
        std::vector<std::string> names;
        for (const auto* name : {&placemark->administrativeArea, &placemark->locality, &placemark->subLocality}) {
            if (*name) names.push_back(**name);
        }
        return names;
    }
    if (placemark->country) return std::vector<std::string>{*placemark->country};
    return std::nullopt;
}

void ZUNLocationManager::putLocationToServer(const std::shared_ptr<CLPlacemark>& placemark) {
    const auto names = addressFromPlaceMark(placemark);
    if (!names) return;
    const auto region = ZUNRegion::regionFromArray(*names);
    if (region->isEmpty() || !placemark->location) return;
    Json body = region->regionDictionary();
    const auto coordinate = placemark->location->coordinate();
    body["longitude"] = coordinate.longitude;
    body["latitude"] = coordinate.latitude;
    ZUNHTTPInterfaceManager::manager()->location(body, nullptr, nullptr);
}

void ZUNLocationManager::showAlert() {
    const Json name = NSBundle::mainBundle()->objectForInfoDictionaryKey("CFBundleName");
    const std::string appName = name.is_string() ? name.get<std::string>() : std::string();
    auto alert =
        std::make_shared<ZUNAlertView>("无法定位", "请在iPhone “设置-隐私-定位服务”中允许" + appName + "使用定位服务");
    alert->addButtonWithTitle("确定", nullptr);
    if (PlatformDevice::compareSystemVersion("8.0") != NSOrderedAscending) {
        alert->addButtonWithTitle("设置", [] {
            if (auto url = NSURL::URLWithString(UIApplicationOpenSettingsURLString))
                UIApplication::sharedApplication()->openURL(*url);
        });
    }
    (void)alert->show();
}
