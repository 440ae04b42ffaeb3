#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/NSObject.h"
#include "Platform/UIKit/UIInterfaceOrientation.h"

// The device as UIKit shows it, read from PlatformDevice (which tests and the
// app host set). The idiom follows the model: a model starting with "iPad" is
// a pad, anything else a phone.
class UIDevice : public NSObject {
public:
    static std::shared_ptr<UIDevice> currentDevice();

    std::string systemVersion() const;
    std::string model() const;
    std::string name() const;
    std::optional<std::string> identifierForVendor() const;
    UIUserInterfaceIdiom userInterfaceIdiom() const;

    // The proximity sensor (main thread only). The phone has one: enabling
    // monitoring sticks. proximityState is true while monitoring is on and
    // something (the user's ear) is close to the sensor; each change of it
    // posts UIDeviceProximityStateDidChangeNotification (also when enabling
    // or disabling monitoring changes it).
    bool isProximityMonitoringEnabled() const { return proximityMonitoring_; }
    void setProximityMonitoringEnabled(bool enabled);
    bool proximityState() const { return proximityMonitoring_ && objectNear_; }
    // The system's side: something comes close to the sensor or goes away.
    void simulateProximity(bool near);

    // How the device is held (portrait until it is turned). The system's
    // side sets it (UIApplication::simulateDeviceOrientation turns the
    // device); each change posts UIDeviceOrientationDidChangeNotification.
    UIDeviceOrientation orientation() const { return orientation_; }
    void platformSetOrientation(UIDeviceOrientation orientation);

private:
    void setProximity(bool monitoring, bool near);
    bool proximityMonitoring_ = false;
    bool objectNear_ = false;
    UIDeviceOrientation orientation_ = UIDeviceOrientationPortrait;
};

// Posted on the default centre (object: the device) on the main thread when
// proximityState changes.
inline constexpr const char* UIDeviceProximityStateDidChangeNotification =
    "UIDeviceProximityStateDidChangeNotification";

// Posted on the default centre (object: the device) on the main thread when
// the device's orientation changes.
inline constexpr const char* UIDeviceOrientationDidChangeNotification = "UIDeviceOrientationDidChangeNotification";

// UI_USER_INTERFACE_IDIOM().
UIUserInterfaceIdiom UI_USER_INTERFACE_IDIOM();
