#pragma once
#include <memory>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/NSObject.h"

// The device's screen, as PlatformDevice describes it (375 × 667 points at
// scale 2 unless set otherwise).
class UIScreen : public NSObject {
public:
    // Made once and never replaced; answered by reference, so a read through
    // it (UIScreen::mainScreen()->scale()) takes no share of it.
    static const std::shared_ptr<UIScreen>& mainScreen();

    // In points, origin zero.
    CGRect bounds() const;
    CGFloat scale() const;
    CGFloat nativeScale() const { return scale(); }
    // In pixels.
    CGRect nativeBounds() const;
};
