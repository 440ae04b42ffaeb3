#pragma once

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/UIKit/UIScreen.h"

// n units of the 720-point design, unrounded: W × n / 720 for the main
// screen's width W now. The zone pages' own lengths (add-zones page,
// single-game zone page and its cells). Main thread.
inline CGFloat ZUNSADesignLength(CGFloat n) {
    return UIScreen::mainScreen()->bounds().size.width * n / 720;
}
