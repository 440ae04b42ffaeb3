#pragma once

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/CoreGraphics/CGImage.h"
#include "Platform/CoreGraphics/CGImageCrop.h"

// A layer's contentsRect picks the part of its contents shown, in unit
// coordinates of the contents; that part is placed (by the layer's gravity,
// an image view's content mode) as the whole contents would be, and drawn on
// its own: its edges take none of the pixels beside it (frames of a sprite
// sheet stay apart).
inline bool PlatformContentsRectIsWhole(CGRect unit) {
    return unit.origin.x == 0 && unit.origin.y == 0 && unit.size.width == 1 && unit.size.height == 1;
}

// The size of the part of contents of the size.
inline CGSize PlatformContentsRectPartSize(CGSize size, CGRect unit) {
    return CGSizeMake(size.width * unit.size.width, size.height * unit.size.height);
}

// The part's pixels of the bitmap (its rectangle made integral and cut to the
// bitmap); null for an empty part.
inline CGImageRef PlatformContentsRectPart(const CGImageRef& image, CGRect unit) {
    if (!image || !(unit.size.width > 0) || !(unit.size.height > 0)) return nullptr;
    const CGFloat w = CGFloat(image->width()), h = CGFloat(image->height());
    return CGImageCreateWithImageInRect(
        image, CGRectMake(unit.origin.x * w, unit.origin.y * h, unit.size.width * w, unit.size.height * h));
}
