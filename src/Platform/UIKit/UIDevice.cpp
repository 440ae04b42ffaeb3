#include "Platform/UIKit/UIDevice.h"

#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformThreadCheck.h"

std::shared_ptr<UIDevice> UIDevice::currentDevice() {
    static auto device = std::make_shared<UIDevice>();
    return device;
}

std::string UIDevice::systemVersion() const {
    return PlatformDevice::systemVersion();
}

std::string UIDevice::model() const {
    return PlatformDevice::model();
}

std::string UIDevice::name() const {
    return PlatformDevice::name();
}

std::optional<std::string> UIDevice::identifierForVendor() const {
    return PlatformDevice::identifierForVendor();
}

UIUserInterfaceIdiom UIDevice::userInterfaceIdiom() const {
    return PlatformDevice::model().rfind("iPad", 0) == 0 ? UIUserInterfaceIdiomPad : UIUserInterfaceIdiomPhone;
}

UIUserInterfaceIdiom UI_USER_INTERFACE_IDIOM() {
    return UIDevice::currentDevice()->userInterfaceIdiom();
}

void UIDevice::setProximityMonitoringEnabled(bool enabled) {
    ZUN_ASSERT_MAIN_THREAD();
    setProximity(enabled, objectNear_);
}

void UIDevice::simulateProximity(bool near) {
    ZUN_ASSERT_MAIN_THREAD();
    setProximity(proximityMonitoring_, near);
}

void UIDevice::platformSetOrientation(UIDeviceOrientation orientation) {
    ZUN_ASSERT_MAIN_THREAD();
    if (orientation == orientation_) return;
    orientation_ = orientation;
    NSNotificationCenter::defaultCenter()->postNotificationName(UIDeviceOrientationDidChangeNotification,
                                                                shared_from_this());
}

void UIDevice::setProximity(bool monitoring, bool near) {
    const bool before = proximityState();
    proximityMonitoring_ = monitoring;
    objectNear_ = near;
    if (proximityState() != before) {
        NSNotificationCenter::defaultCenter()->postNotificationName(UIDeviceProximityStateDidChangeNotification,
                                                                    shared_from_this());
    }
}
