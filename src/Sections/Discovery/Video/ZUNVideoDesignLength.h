#pragma once

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/UIKit/UIScreen.h"

// n units of the 720-point design, unrounded: W × n / 720 for the main
// screen's width W now (the video views' constraint lengths). Main thread.
inline CGFloat ZUNVideoDesignLength(CGFloat n) {
    return UIScreen::mainScreen()->bounds().size.width * n / 720;
}
