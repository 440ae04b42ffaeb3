#pragma once

#include "Platform/CoreGraphics/CGGeometry.h"

class UIView;

// Frames laid out by hand that must land where the layout engine would put
// the same boxes: every edge on the screen's pixel grid as the engine rounds
// it (Platform/UIKit/PlatformPixelRounding.h), a box's size the distance
// between its rounded edges.

// One edge, in points, on the grid of `scale` pixels a point (none: whole
// points).
CGFloat pixelAlignedEdge(CGFloat value, CGFloat scale);

// The box at (x, y) of the given size, its edges on pixels, in the
// coordinates of a superview whose own (pixel-aligned) origin lies at
// `origin` in the same space.
CGRect pixelAlignedFrame(CGFloat x, CGFloat y, CGSize size, CGFloat scale, CGPoint origin = CGPointZero);

// The view's intrinsic content size, 0 on an axis where it has none (what a
// box with no other constraint than its content would be).
CGSize intrinsicSizeOrZero(const UIView& view);
