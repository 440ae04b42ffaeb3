#pragma once
#include <memory>

#include "Platform/CoreGraphics/CGContext.h"
#include "Platform/CoreGraphics/CGGeometry.h"

class UIImage;

// UIKit's drawing functions. Each thread has its own stack of current
// contexts; image contexts may be used on any thread.

// The top context of this thread's stack; null when there is none.
CGContextRef UIGraphicsGetCurrentContext();
void UIGraphicsPushContext(CGContextRef context);
void UIGraphicsPopContext();

// Pushes a bitmap context of size × scale pixels (scale 0: the main
// screen's), origin top-left, user space in points. A size with a zero or
// negative side (or too many pixels) pushes an empty entry: the current
// context is then null and the image none, and End still balances.
void UIGraphicsBeginImageContextWithOptions(CGSize size, bool opaque, CGFloat scale);
void UIGraphicsBeginImageContext(CGSize size);  // not opaque, scale 1
// The image drawn so far (at the context's scale); none when the current
// context is not an image context begun above.
std::shared_ptr<UIImage> UIGraphicsGetImageFromCurrentImageContext();
void UIGraphicsEndImageContext();

// Fill the rectangle with the current fill colour (normal blend mode, or the
// given one).
void UIRectFill(CGRect rect);
void UIRectFillUsingBlendMode(CGRect rect, CGBlendMode blendMode);
void UIRectClip(CGRect rect);
