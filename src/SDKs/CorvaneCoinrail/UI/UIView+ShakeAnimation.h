#pragma once
#include <memory>

#include "Platform/CoreGraphics/CGGeometry.h"

class UIView;

// A horizontal shake on the view's layer (key frames on "position", added
// under the key "position"); the view's own position does not change. From
// offset o the key frames are (x − o, y) and (x + o·f, y) per shake, o
// shrinking by f² per shake, while o > 0.01 and at most maxShakes shakes
// (a maximum below 1 counts as 1), over duration seconds. Nothing for a null
// view. Main thread only.
void shakeXWithOffset(const std::shared_ptr<UIView>& view, CGFloat offset, CGFloat breakFactor, double duration,
                      long maxShakes);
// The error shake: offset 13, factor 0.8, one second, at most 5 shakes.
void shakeErrorLabel(const std::shared_ptr<UIView>& view);
