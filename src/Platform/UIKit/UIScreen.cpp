#include "Platform/UIKit/UIScreen.h"

#include "Platform/Foundation/PlatformDevice.h"

const std::shared_ptr<UIScreen>& UIScreen::mainScreen() {
    static const std::shared_ptr<UIScreen> screen = std::make_shared<UIScreen>();
    return screen;
}

CGRect UIScreen::bounds() const {
    return PlatformDevice::screenBounds();
}

CGFloat UIScreen::scale() const {
    return PlatformDevice::screenScale();
}

CGRect UIScreen::nativeBounds() const {
    const CGRect b = bounds();
    const CGFloat s = scale();
    return CGRectMake(0, 0, b.size.width * s, b.size.height * s);
}
