#pragma once
#include <memory>

#include "Platform/CoreGraphics/CGGeometry.h"

class UIColor;

// Strokes one straight line in the current graphics context (the one a
// view's drawRect runs in): the form fields' underlines and bottom lines.
// Nothing without a context or a colour.
void ZUNStrokeUnderline(CGPoint from, CGPoint to, CGFloat width, const std::shared_ptr<UIColor>& color, bool roundCaps);
