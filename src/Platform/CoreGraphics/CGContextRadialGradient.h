#pragma once
// Radial gradients, beside the linear ones of CGContext.h (implemented with
// them in CGContext.cpp).
#include "Platform/CoreGraphics/CGContext.h"

// Blends from the start circle (location 0) to the end circle (location 1).
// Without kCGGradientDrawsBeforeStartLocation / AfterEndLocation nothing is
// painted beyond the start / end circle. Circles of different centres honour
// the two options together only: with just one of them they paint as
// without either.
void CGContextDrawRadialGradient(const CGContextRef& c, const CGGradientRef& gradient, CGPoint startCenter,
                                 CGFloat startRadius, CGPoint endCenter, CGFloat endRadius,
                                 CGGradientDrawingOptions options);
