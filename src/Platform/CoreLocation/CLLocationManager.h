#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/CoreLocation/CLLocation.h"
#include "Platform/Foundation/NSError.h"
#include "Platform/Foundation/NSObject.h"

class CLLocationManager;

enum CLAuthorizationStatus : int {
    kCLAuthorizationStatusNotDetermined = 0,
    kCLAuthorizationStatusRestricted = 1,
    kCLAuthorizationStatusDenied = 2,
    kCLAuthorizationStatusAuthorizedAlways = 3,
    kCLAuthorizationStatusAuthorizedWhenInUse = 4,
};

// What a location manager tells its delegate, on the main thread. Every
// method is optional; they share their first keyword and arguments, so they
// are named after their whole selectors.
class CLLocationManagerDelegate {
public:
    virtual ~CLLocationManagerDelegate() = default;
    // The fixes, oldest first (one at a time here).
    virtual void locationManagerDidUpdateLocations(const std::shared_ptr<CLLocationManager>&,
                                                   const std::vector<std::shared_ptr<CLLocation>>&) {}
    virtual void locationManagerDidFailWithError(const std::shared_ptr<CLLocationManager>&, const NSErrorPtr&) {}
    virtual void locationManagerDidChangeAuthorizationStatus(const std::shared_ptr<CLLocationManager>&,
                                                             CLAuthorizationStatus) {}
};

// Finds where the device is, once (requestLocation) or continuously
// (startUpdatingLocation), within what the app may (the authorisation
// status) and what the system can (services enabled). The location itself
// comes from PlatformLocationServices, which tests and the app host feed.
//
// - A manager's first delegate hears the current status (didChange…) on the
//   next turn of the main loop, as on the device when a manager is made.
// - requestWhenInUseAuthorization / requestAlwaysAuthorization show the
//   system's prompt only while the status is not determined and the
//   Info.plist explains the use ("NSLocationWhenInUseUsageDescription",
//   "NSLocationAlwaysUsageDescription"); otherwise they do nothing (logged
//   when the key is missing). The user's answer changes the status, which
//   every manager's delegate hears.
// - Updates and one-shot requests wait while the status is not determined.
//   When denied or restricted, or with location services off, the delegate
//   gets didFailWithError (kCLErrorDomain, kCLErrorDenied) on the next turn;
//   a denial while waiting fails them the same way, after the status change.
// - Updating, every fix is delivered unless it lies closer than
//   distanceFilter to the last one delivered (kCLDistanceFilterNone: every
//   fix). A one-shot request takes the first fix as accurate as
//   desiredAccuracy (any fix for the "best" accuracies) and stops; after
//   kRequestTimeout on the clock without one it takes the most accurate fix
//   seen, or fails with kCLErrorLocationUnknown. stopUpdatingLocation ends
//   both. A hardware failure (PlatformLocationServices) fails what waits.
//
// Main thread only; the delegate is held weakly.
class CLLocationManager : public NSObject {
public:
    static constexpr double kRequestTimeout = 10;

    CLLocationManager();
    ~CLLocationManager() override;

    static CLAuthorizationStatus authorizationStatus();
    static bool locationServicesEnabled();

    std::shared_ptr<CLLocationManagerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<CLLocationManagerDelegate>& delegate);
    CLLocationAccuracy desiredAccuracy() const { return desiredAccuracy_; }
    void setDesiredAccuracy(CLLocationAccuracy accuracy) { desiredAccuracy_ = accuracy; }
    CLLocationDistance distanceFilter() const { return distanceFilter_; }
    void setDistanceFilter(CLLocationDistance distance) { distanceFilter_ = distance; }
    // The last fix the system has (null before the first).
    std::shared_ptr<CLLocation> location() const;

    void requestWhenInUseAuthorization();
    void requestAlwaysAuthorization();
    void startUpdatingLocation();
    void stopUpdatingLocation();
    void requestLocation();

    bool platformIsUpdating() const { return updating_; }
    bool platformIsRequestingLocation() const { return oneShot_; }

private:
    friend class PlatformLocationServices;
    bool authorized() const;
    void refuseLater();
    void fail(long code);
    void deliver(const std::shared_ptr<CLLocation>& fix);
    void locationArrived(const std::shared_ptr<CLLocation>& fix);
    void statusChanged(CLAuthorizationStatus status);
    void requestTimedOut(unsigned long generation);
    void enlist();

    std::weak_ptr<CLLocationManagerDelegate> delegate_;
    CLLocationAccuracy desiredAccuracy_ = kCLLocationAccuracyBest;
    CLLocationDistance distanceFilter_ = kCLDistanceFilterNone;
    bool updating_ = false;
    bool oneShot_ = false;
    bool toldFirstStatus_ = false;
    std::shared_ptr<CLLocation> lastDelivered_;
    std::shared_ptr<CLLocation> bestSeen_;
    unsigned long requestGeneration_ = 0;
};

// The system's side of location: the app's permission, the services switch,
// the prompt, the fixes. For tests and the app host; main thread only.
class PlatformLocationServices {
public:
    static CLAuthorizationStatus authorizationStatus();
    // The user changes the app's permission in Settings: every manager's
    // delegate hears of it (and waiting requests fail when it is a denial).
    static void setAuthorizationStatus(CLAuthorizationStatus status);
    static bool locationServicesEnabled();
    static void setLocationServicesEnabled(bool enabled);

    // The permission prompt an app asked for ("whenInUse" or "always"),
    // until the user answers; every one asked, in order.
    static std::optional<std::string> shownAuthorizationPrompt();
    static const std::vector<std::string>& authorizationPromptsShown();
    // The user's answer: allow gives what was asked, deny denies. False when
    // no prompt shows.
    static bool answerAuthorizationPrompt(bool allow);

    // A fix from the hardware, delivered to the managers that wait for one.
    static void simulateLocation(const std::shared_ptr<CLLocation>& fix);
    // The hardware cannot tell where it is: waiting one-shot requests fail
    // with kCLErrorLocationUnknown (updates go on).
    static void simulateLocationFailure();
    // The last fix (null before the first).
    static std::shared_ptr<CLLocation> lastLocation();
    // What the system wrote to the console about refused requests.
    static const std::vector<std::string>& consoleMessages();
};
