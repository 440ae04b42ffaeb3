#pragma once
#include <memory>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/CoreGraphics/CGImage.h"
#include "Platform/Foundation/NSObject.h"

class UIImage;

// An image recipe as filters see it. Here it is always a bitmap that is
// already computed: filters run when their output is asked for. The extent
// is the bitmap's rectangle in pixels, origin zero.
class CIImage : public NSObject {
public:
    explicit CIImage(CGImageRef bitmap) : bitmap_(std::move(bitmap)) {}
    // Null for a null bitmap.
    static std::shared_ptr<CIImage> imageWithCGImage(const CGImageRef& bitmap);
    // UIKit's addition: the picture's stored bitmap, as it is stored (its
    // orientation is not applied: CIDetectorImageOrientation tells a
    // detector how it is shown). Null for a null image or one whose pixels
    // do not decode.
    static std::shared_ptr<CIImage> initWithImage(const std::shared_ptr<UIImage>& image);

    CGRect extent() const;
    const CGImageRef& bitmap() const { return bitmap_; }

private:
    CGImageRef bitmap_;
};
