#pragma once

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/UIKit/UIScreen.h"

// Lengths of the expert screens' 720-point design on the current main screen.
namespace expert_help {

inline CGFloat screenWidth() {
    return UIScreen::mainScreen()->bounds().size.width;
}

// n design units (the screen's width / 720), not rounded.
inline CGFloat u(CGFloat n) {
    return screenWidth() * n / 720;
}

}  // namespace expert_help
