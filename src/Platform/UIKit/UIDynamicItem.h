#pragma once
#include "Platform/CoreGraphics/CGAffineTransform.h"
#include "Platform/CoreGraphics/CGGeometry.h"

// What UIKit Dynamics moves: views and collection-view layout attributes.
// The animator reads the centre, the bounds (their size gives the item's
// mass and its moment of inertia) and the transform when an item joins it or
// is told to take its current state, and writes the centre and a rotation
// transform on every step.
class UIDynamicItem {
public:
    virtual ~UIDynamicItem() = default;
    virtual CGPoint center() const = 0;
    virtual void setCenter(CGPoint center) = 0;
    virtual CGRect bounds() const = 0;
    virtual CGAffineTransform transform() const = 0;
    virtual void setTransform(CGAffineTransform transform) = 0;
};
