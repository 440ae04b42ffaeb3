#pragma once
#include <memory>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/CoreGraphics/CGImage.h"
#include "Platform/Foundation/NSObject.h"

class CIImage;

// Renders filter output into bitmaps. Any thread.
class CIContext : public NSObject {
public:
    static std::shared_ptr<CIContext> contextWithOptions() { return std::make_shared<CIContext>(); }

    // The part of the image inside rect (pixels, origin zero at the top-left
    // of the extent); null for a null image or a rectangle outside it.
    CGImageRef createCGImage(const std::shared_ptr<CIImage>& image, CGRect rect) const;
};
