#include "Platform/UIKit/UIDevice.h"

#include "Platform/Foundation/PlatformDevice.h"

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
