#include "Platform/CoreImage/CIContext.h"

#include "Platform/CoreGraphics/CGImageCrop.h"

#include "Platform/CoreImage/CIImage.h"

CGImageRef CIContext::createCGImage(const std::shared_ptr<CIImage>& image, CGRect rect) const {
    if (!image) return nullptr;
    const auto& bitmap = image->bitmap();
    if (CGRectEqualToRect(CGRectIntegral(rect), image->extent())) return bitmap;
    return CGImageCreateWithImageInRect(bitmap, rect);
}
