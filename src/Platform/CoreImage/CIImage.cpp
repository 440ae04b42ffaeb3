#include "Platform/CoreImage/CIImage.h"

#include "Platform/UIKit/UIImage.h"

std::shared_ptr<CIImage> CIImage::imageWithCGImage(const CGImageRef& bitmap) {
    return bitmap ? std::make_shared<CIImage>(bitmap) : nullptr;
}

CGRect CIImage::extent() const {
    return CGRectMake(0, 0, CGFloat(CGImageGetWidth(bitmap_)), CGFloat(CGImageGetHeight(bitmap_)));
}

std::shared_ptr<CIImage> CIImage::initWithImage(const std::shared_ptr<UIImage>& image) {
    return image ? imageWithCGImage(image->CGImage()) : nullptr;
}
