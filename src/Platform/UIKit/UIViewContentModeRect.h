#pragma once
#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/UIKit/UIView.h"

// Where content of the size goes in the bounds for the content mode: the
// image view's rule for its image (scaled to fill, fitted, filled, or kept at
// its size against a side or a corner), which rich-text attachments follow too.
CGRect PlatformRectForContentMode(UIViewContentMode mode, CGRect bounds, CGSize size);
