#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/CoreLocation/CLLocationManager.h"
#include "Platform/Foundation/NSError.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/PassKey.h"

class CLGeocoder;
class CLLocation;
class CLPlacemark;

// Finds where the user is, for the region picker: asks for permission,
// takes one location at kilometre accuracy, turns it into place names and
// reports the place (region and coordinates) to the application server.
//
// A place found is reused for kPlaceReuseSeconds (a second request within
// that time answers after kReplayDelay with the same names); after that the
// next request locates again. A denial answers the waiting request, also
// when permission was already denied at request time. Coordinates go to the
// application server only.
//
// Codes: 0 success; 3 access denied (location callback only); 6 any other
// failure (every failure reaches the address callback as 6). One instance
// for the process; main thread only.
class ZUNLocationManager : public NSObject, public CLLocationManagerDelegate {
public:
    using LocationBlock = std::function<void(const std::shared_ptr<CLLocation>& location, long code)>;
    using AddressBlock = std::function<void(const std::optional<std::vector<std::string>>& names, long code)>;

    static constexpr double kPlaceReuseSeconds = 5 * 60;
    static constexpr double kReplayDelay = 0.45;
    static constexpr long kCodeSuccess = 0;
    static constexpr long kCodeDenied = 3;
    static constexpr long kCodeFailed = 6;

    static std::shared_ptr<ZUNLocationManager> manager();
    // A manager of its own, set up (the shared one is made this way).
    static std::shared_ptr<ZUNLocationManager> create();
    // Drops the shared instance (the next manager() makes a new one), for a
    // new session of the device's location services.
    static void resetSharedManager();
    explicit ZUNLocationManager(PassKey<ZUNLocationManager>);
    ~ZUNLocationManager() override;

    // Run when permission is granted and locating (re)starts.
    std::function<void()> startLoading;

    void requestAddress(AddressBlock block);
    void requestLocation(LocationBlock block);
    // "CN": [administrative area, locality, sub-locality] as present;
    // elsewhere [country] when named; none without a placemark or a name.
    static std::optional<std::vector<std::string>> addressFromPlaceMark(const std::shared_ptr<CLPlacemark>& placemark);
    // PUT "/user-info/location" with the region and the coordinates; nothing
    // for a place without names or location.
    static void putLocationToServer(const std::shared_ptr<CLPlacemark>& placemark);
    void showAlert();
    // Failure 6 to the address callback when set, else to the location one.
    void quickCallbackForError();

    const std::shared_ptr<CLLocationManager>& locationManager() const { return locationManager_; }
    const std::shared_ptr<CLLocation>& currentLocation() const { return currentLocation_; }
    const std::vector<std::shared_ptr<CLPlacemark>>& placemarks() const { return placemarks_; }

    void locationManagerDidUpdateLocations(const std::shared_ptr<CLLocationManager>& manager,
                                           const std::vector<std::shared_ptr<CLLocation>>& locations) override;
    void locationManagerDidFailWithError(const std::shared_ptr<CLLocationManager>& manager,
                                         const NSErrorPtr& error) override;
    void locationManagerDidChangeAuthorizationStatus(const std::shared_ptr<CLLocationManager>& manager,
                                                     CLAuthorizationStatus status) override;

private:
    void setUp();
    void startLocating();
    bool placeIsFresh() const;
    void reverseGeocode(const std::shared_ptr<CLLocation>& location);
    void geocodingFinished(const std::vector<std::shared_ptr<CLPlacemark>>& placemarks, const NSErrorPtr& error);
    void answerLocation(const std::shared_ptr<CLLocation>& location, long code);

    std::shared_ptr<CLLocationManager> locationManager_;
    std::shared_ptr<CLLocation> currentLocation_;
    LocationBlock locationBlock_;
    AddressBlock addressBlock_;
    std::shared_ptr<CLGeocoder> geocoder_;
    std::vector<std::shared_ptr<CLPlacemark>> placemarks_;
    // When the place in currentLocation_ and placemarks_ was found.
    double placeTime_ = 0;
    // A location request waits for its answer.
    bool waiting_ = false;
    // The waiting request was told of a denial (told once).
    bool denialReported_ = false;
};
