#pragma once
#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/CoreGraphics/CGImage.h"

// The part of the image inside rect (pixels, row 0 at the top), the rectangle
// first made integral and cut to the image's bounds, as the device does. Null
// for a null image, for a rectangle with a coordinate or side that is not
// finite, and when nothing of the rectangle lies inside.
CGImageRef CGImageCreateWithImageInRect(const CGImageRef& image, CGRect rect);
