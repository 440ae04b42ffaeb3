#include "Platform/CoreImage/CIImage.h"

std::shared_ptr<CIImage> CIImage::imageWithCGImage(const CGImageRef& bitmap) {
    return bitmap ? std::make_shared<CIImage>(bitmap) : nullptr;
}

CGRect CIImage::extent() const {
    return CGRectMake(0, 0, CGFloat(CGImageGetWidth(bitmap_)), CGFloat(CGImageGetHeight(bitmap_)));
}
