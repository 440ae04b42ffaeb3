#include "General/Additions/UIImage+QelEnhanced.h"

#include <cmath>
#include <list>
#include <map>
#include <mutex>
#include <tuple>
#include <vector>

#include "Platform/CoreGraphics/CGContext.h"
#include "Platform/CoreGraphics/CGImageCrop.h"
#include "Platform/CoreImage/CIContext.h"
#include "Platform/CoreImage/CIFilter.h"
#include "Platform/CoreImage/CIImage.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/NSBundle.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/PDF/CGPDFDocument.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIBezierPath.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIView.h"

namespace {

// The key of a colour (and a height) in the image caches.
using QelImageCacheKey = std::tuple<int, CGFloat, CGFloat, CGFloat, CGFloat, CGFloat>;

QelImageCacheKey qelImageCacheKey(const UIColor& color, CGFloat height) {
    return {int(color.space()), color.red(), color.green(), color.blue(), color.alpha(), height};
}

// A bounded least-recently-used map of images, emptied on memory warnings.
class QelImageCache {
public:
    std::shared_ptr<UIImage> find(const QelImageCacheKey& key) {
        std::lock_guard lock(mutex_);
        auto it = entries_.find(key);
        if (it == entries_.end()) return nullptr;
        order_.splice(order_.begin(), order_, it->second.second);
        return it->second.first;
    }

    void store(const QelImageCacheKey& key, std::shared_ptr<UIImage> image) {
        std::lock_guard lock(mutex_);
        if (auto it = entries_.find(key); it != entries_.end()) {
            it->second.first = std::move(image);
            order_.splice(order_.begin(), order_, it->second.second);
            return;
        }
        if (entries_.size() >= kQelEnhancedImageCacheLimit) {
            entries_.erase(order_.back());
            order_.pop_back();
        }
        order_.push_front(key);
        entries_.emplace(key, std::make_pair(std::move(image), order_.begin()));
    }

    void clear() {
        std::lock_guard lock(mutex_);
        entries_.clear();
        order_.clear();
    }

private:
    std::mutex mutex_;
    std::list<QelImageCacheKey> order_;  // most recent first
    std::map<QelImageCacheKey, std::pair<std::shared_ptr<UIImage>, std::list<QelImageCacheKey>::iterator>> entries_;
};

QelImageCache& qelNavigationBarImages() {
    static QelImageCache cache;
    return cache;
}

QelImageCache& qelUnitImages() {
    static QelImageCache cache;
    return cache;
}

// Both caches empty themselves when the application reports a memory warning.
void qelWatchMemoryWarnings() {
    static std::once_flag once;
    std::call_once(once, [] {
        static std::shared_ptr<NSObject> token = NSNotificationCenter::defaultCenter()->addObserverForName(
            UIApplicationDidReceiveMemoryWarningNotification, nullptr, nullptr, [](const NSNotification&) {
                qelNavigationBarImages().clear();
                qelUnitImages().clear();
            });
    });
}

CGFloat qelScreenScale() {
    return UIScreen::mainScreen()->scale();
}

// Runs draw inside a new image context and returns its image.
template <typename Draw>
std::shared_ptr<UIImage> qelDrawImage(CGSize size, bool opaque, CGFloat scale, Draw draw) {
    UIGraphicsBeginImageContextWithOptions(size, opaque, scale);
    auto context = UIGraphicsGetCurrentContext();
    std::shared_ptr<UIImage> image;
    if (context) {
        draw(context);
        image = UIGraphicsGetImageFromCurrentImageContext();
    }
    UIGraphicsEndImageContext();
    return image;
}

CGRect qelBounds(CGSize size) {
    return CGRectMake(0, 0, size.width, size.height);
}

bool qelIsSideways(UIImageOrientation orientation) {
    switch (orientation) {
        case UIImageOrientation::Left:
        case UIImageOrientation::Right:
        case UIImageOrientation::LeftMirrored:
        case UIImageOrientation::RightMirrored:
            return true;
        default:
            return false;
    }
}

bool qelIsMirrored(UIImageOrientation orientation) {
    return orientation >= UIImageOrientation::UpMirrored;
}

// A grey copy of the image drawn upright into width × height pixels.
std::shared_ptr<UIImage> qelGrayscale(const UIImage& image, CGSize size) {
    auto width = std::size_t(std::max<CGFloat>(0, std::trunc(size.width)));
    auto height = std::size_t(std::max<CGFloat>(0, std::trunc(size.height)));
    auto context = CGBitmapContextCreate(width, height);
    auto bitmap = image.CGImage();
    if (!context || !bitmap) return nullptr;
    CGContextDrawImage(context, CGRectMake(0, 0, CGFloat(width), CGFloat(height)),
                       PlatformImageApplyingOrientation(bitmap, image.imageOrientation()));
    auto drawn = CGBitmapContextCreateImage(context);
    const auto& premultiplied = drawn->premultipliedARGB();
    std::vector<std::uint8_t> rgba(premultiplied.size() * 4);
    for (std::size_t i = 0; i < premultiplied.size(); ++i) {
        std::uint32_t p = premultiplied[i];
        double grey = 0.3 * double((p >> 16) & 0xFF) + 0.59 * double((p >> 8) & 0xFF) + 0.11 * double(p & 0xFF);
        std::uint32_t g = std::uint32_t(grey);
        PlatformUnpremultiplyARGB((p & 0xFF000000u) | (g << 16) | (g << 8) | g, &rgba[i * 4]);
    }
    return UIImage::imageWithCGImage(CGImage::create(width, height, std::move(rgba)), 1);
}

}  // namespace

std::shared_ptr<UIImage> imageWithColor(const UIColor& color, CGSize size) {
    return qelDrawImage(size, false, 0, [&](const CGContextRef&) {
        color.setFill();
        UIRectFill(qelBounds(size));
    });
}

std::shared_ptr<UIImage> navigationBarBackgroundImage(const UIColor& color, CGFloat height) {
    qelWatchMemoryWarnings();
    auto key = qelImageCacheKey(color, height);
    if (auto cached = qelNavigationBarImages().find(key)) return cached;
    CGSize size = CGSizeMake(UIScreen::mainScreen()->bounds().size.width, height);
    auto image = qelDrawImage(size, true, 0, [&](const CGContextRef&) {
        color.setFill();
        UIRectFill(qelBounds(size));
    });
    if (image) qelNavigationBarImages().store(key, image);
    return image;
}

std::shared_ptr<UIImage> imageWithGradualColor1(const UIColor& color1, const UIColor& color2, unsigned long,
                                                CGSize size) {
    return qelDrawImage(size, true, 0, [&](const CGContextRef& context) {
        auto gradient = CGGradientCreateWithColors({color1.CGColor(), color2.CGColor()}, {0, 1});
        CGContextDrawLinearGradient(context, gradient, CGPointMake(0, 0), CGPointMake(0, size.height),
                                    kCGGradientDrawsAfterEndLocation);
    });
}

std::shared_ptr<UIImage> reusableUnitImageWithColor(const UIColor& color) {
    qelWatchMemoryWarnings();
    auto key = qelImageCacheKey(color, 0);
    if (auto cached = qelUnitImages().find(key)) return cached;
    auto image = imageWithColor(color, CGSizeMake(1, 1));
    if (image) qelUnitImages().store(key, image);
    return image;
}

std::shared_ptr<UIImage> imageWithView(const std::shared_ptr<UIView>& view) {
    if (!view) return nullptr;
    CGSize size = view->bounds().size;
    if (size.width == 0 || size.height == 0) return nullptr;
    return qelDrawImage(size, false, 0, [&](const CGContextRef& context) { view->layer()->renderInContext(context); });
}

std::shared_ptr<UIImage> highlightedImageWithHighlightBackgroundImage(const std::shared_ptr<UIImage>& image,
                                                                      const std::shared_ptr<UIImage>& background) {
    if (!image) return nullptr;
    const CGSize size = image->size();
    if (size.width <= 0 || size.height <= 0) return image;
    return qelDrawImage(size, false, image->scale(), [&](const CGContextRef&) {
        const CGRect rect = CGRectMake(0, 0, size.width, size.height);
        if (background) background->drawInRect(rect);
        image->drawInRect(rect);
    });
}

PDFPagePlacement placementOfPDFPage(CGSize pageSize, CGSize size, CGFloat scale) {
    const CGFloat fit = std::min({CGFloat(1), size.width / pageSize.width, size.height / pageSize.height});
    const CGSize drawn = CGSizeMake(pageSize.width * fit, pageSize.height * fit);
    return {drawn, CGSizeMake(std::ceil(drawn.width * scale), std::ceil(drawn.height * scale))};
}

std::shared_ptr<UIImage> imageFromPDF(const std::string& name, CGSize size) {
    CGFloat scale = qelScreenScale();
    return qelDrawImage(size, false, scale == 1 ? 1 : scale, [&](const CGContextRef&) {
        auto path = NSBundle::mainBundle()->pathForResource(name, "pdf");
        auto document = path ? CGPDFDocument::createWithFile(*path) : nullptr;
        CGSize page = document ? document->pageSize(1) : CGSizeZero;
        if (page.width <= 0 || page.height <= 0) return;
        // The page keeps its aspect ratio, is never scaled up and is centred.
        const auto placement = placementOfPDFPage(page, size, scale);
        const CGSize drawn = placement.drawn;
        auto bitmap = document->imageOfPage(1, placement.pixels);
        auto pageImage = UIImage::imageWithCGImage(bitmap, scale);
        if (!pageImage) return;
        pageImage->drawInRect(
            CGRectMake((size.width - drawn.width) / 2, (size.height - drawn.height) / 2, drawn.width, drawn.height));
    });
}

std::shared_ptr<UIImage> fixOrientation(const std::shared_ptr<UIImage>& image) {
    if (!image || image->imageOrientation() == UIImageOrientation::Up) return image;
    auto orientation = image->imageOrientation();
    CGFloat w = image->size().width, h = image->size().height;
    CGAffineTransform transform = CGAffineTransformIdentity;
    switch (orientation) {
        case UIImageOrientation::Down:
        case UIImageOrientation::DownMirrored:
            transform = CGAffineTransformRotate(CGAffineTransformTranslate(transform, w, h), M_PI);
            break;
        case UIImageOrientation::Left:
        case UIImageOrientation::LeftMirrored:
            transform = CGAffineTransformRotate(CGAffineTransformTranslate(transform, w, 0), M_PI_2);
            break;
        case UIImageOrientation::Right:
        case UIImageOrientation::RightMirrored:
            transform = CGAffineTransformRotate(CGAffineTransformTranslate(transform, 0, h), -M_PI_2);
            break;
        default:
            break;
    }
    switch (orientation) {
        case UIImageOrientation::UpMirrored:
        case UIImageOrientation::DownMirrored:
            transform = CGAffineTransformScale(CGAffineTransformTranslate(transform, w, 0), -1, 1);
            break;
        case UIImageOrientation::LeftMirrored:
        case UIImageOrientation::RightMirrored:
            transform = CGAffineTransformScale(CGAffineTransformTranslate(transform, h, 0), -1, 1);
            break;
        default:
            break;
    }
    auto context = CGBitmapContextCreate(std::size_t(w), std::size_t(h));
    auto bitmap = image->CGImage();
    if (!context || !bitmap) return nullptr;
    CGContextConcatCTM(context, transform);
    CGContextDrawImage(context, qelIsSideways(orientation) ? CGRectMake(0, 0, h, w) : CGRectMake(0, 0, w, h), bitmap);
    return UIImage::imageWithCGImage(CGBitmapContextCreateImage(context), 1);
}

CGAffineTransform bitmapFromImageTransform(const UIImage& image) {
    CGFloat w = image.size().width, h = image.size().height, s = image.scale();
    auto orientation = image.imageOrientation();
    CGAffineTransform t = CGAffineTransformMakeTranslation(-w / 2, -h / 2);
    switch (orientation) {
        case UIImageOrientation::Down:
        case UIImageOrientation::DownMirrored:
            t = CGAffineTransformConcat(t, CGAffineTransformMakeRotation(M_PI));
            break;
        case UIImageOrientation::Left:
        case UIImageOrientation::LeftMirrored:
            t = CGAffineTransformConcat(t, CGAffineTransformMakeRotation(M_PI_2));
            break;
        case UIImageOrientation::Right:
        case UIImageOrientation::RightMirrored:
            t = CGAffineTransformConcat(t, CGAffineTransformMakeRotation(-M_PI_2));
            break;
        default:
            break;
    }
    if (qelIsMirrored(orientation)) t = CGAffineTransformConcat(t, CGAffineTransformMakeScale(-1, 1));
    t = CGAffineTransformConcat(
        t, CGAffineTransformMakeTranslation(std::abs(w * t.a + h * t.c) / 2, std::abs(w * t.b + h * t.d) / 2));
    return CGAffineTransformConcat(CGAffineTransformConcat(CGAffineTransformMakeScale(1 / s, 1 / s), t),
                                   CGAffineTransformMakeScale(s, s));
}

CGRect zun_bitmapRectFromImageRect(const UIImage& image, CGRect rect) {
    return CGRectApplyAffineTransform(rect, bitmapFromImageTransform(image));
}

CGRect imageRectFrombitmapRect(const UIImage& image, CGRect rect) {
    return CGRectApplyAffineTransform(rect, CGAffineTransformInvert(bitmapFromImageTransform(image)));
}

std::shared_ptr<UIImage> imageAtRect(const UIImage& image, CGRect rect) {
    CGFloat s = image.scale();
    CGRect pixels = CGRectMake(rect.origin.x * s, rect.origin.y * s, rect.size.width * s, rect.size.height * s);
    // The rotations leave rounding noise (sin π is not 0): snap edges that lie
    // on whole pixels before the cut is made integral.
    CGRect mapped = CGRectStandardize(zun_bitmapRectFromImageRect(image, pixels));
    auto snap = [](CGFloat v) {
        CGFloat whole = std::round(v);
        return std::abs(v - whole) < 1e-6 ? whole : v;
    };
    CGFloat minX = snap(mapped.origin.x), minY = snap(mapped.origin.y);
    CGFloat maxX = snap(mapped.origin.x + mapped.size.width), maxY = snap(mapped.origin.y + mapped.size.height);
    auto piece = CGImageCreateWithImageInRect(image.CGImage(), CGRectMake(minX, minY, maxX - minX, maxY - minY));
    return UIImage::imageWithCGImage(piece, s, image.imageOrientation());
}

std::shared_ptr<UIImage> imageInsideShape(const UIImage& image, const UIBezierPath& path) {
    CGRect box = path.bounds();
    return qelDrawImage(box.size, false, image.scale(), [&](const CGContextRef&) {
        auto clip = UIBezierPath::bezierPathWithCGPath(path.CGPath());
        clip->applyTransform(CGAffineTransformMakeTranslation(-box.origin.x, -box.origin.y));
        clip->addClip();
        image.drawAtPoint(CGPointMake(-box.origin.x, -box.origin.y));
    });
}

std::shared_ptr<UIImage> scaleToSize(const UIImage& image, CGSize size) {
    return qelDrawImage(size, false, 2.0, [&](const CGContextRef&) { image.drawInRect(qelBounds(size)); });
}

std::shared_ptr<UIImage> scaleToHalf(const UIImage& image) {
    return scaleToSize(image, CGSizeMake(image.size().width / 2, image.size().height / 2));
}

std::shared_ptr<UIImage> scaledToSize(const UIImage& image, CGSize size) {
    auto scaled = qelDrawImage(size, false, 0, [&](const CGContextRef&) { image.drawInRect(qelBounds(size)); });
    return scaled ? scaled->imageWithRenderingMode(image.renderingMode()) : nullptr;
}

std::shared_ptr<UIImage> mergeHorizontalImage(const UIImage& image, const UIImage& other, CGFloat space) {
    CGSize own = image.size();
    CGSize size = CGSizeMake(own.width + other.size().width + space, own.height);
    return qelDrawImage(size, false, other.scale(), [&](const CGContextRef&) {
        image.drawAtPoint(CGPointMake(0, 0));
        other.drawInRect(CGRectMake(own.width + space, 0, other.size().width, own.height));
    });
}

std::shared_ptr<UIImage> convertToGrayscale(const UIImage& image) {
    return qelGrayscale(image, image.size());
}

std::shared_ptr<UIImage> convertToGrayscaleWithSize(const UIImage& image, CGSize size) {
    return qelGrayscale(image, size);
}

std::shared_ptr<UIImage> resizedImageClampedWithMinimumSize(const UIImage& image, CGSize minimumSize,
                                                            CGSize maximumSize, CGFloat scale) {
    auto clamp = [scale](CGFloat pixels, CGFloat minimum, CGFloat maximum) {
        if (pixels > maximum * scale) pixels = maximum * scale;
        if (pixels < minimum * scale) pixels = minimum * scale;
        return pixels / scale;
    };
    CGSize size = CGSizeMake(clamp(image.size().width * image.scale(), minimumSize.width, maximumSize.width),
                             clamp(image.size().height * image.scale(), minimumSize.height, maximumSize.height));
    if (size.width == 0 || size.height == 0) return nullptr;
    return qelDrawImage(size, false, scale, [&](const CGContextRef&) { image.drawInRect(qelBounds(size)); });
}

std::shared_ptr<UIImage> resizedAspectImageClampedWithMaximumSize(const UIImage& image, CGSize maximumSize,
                                                                  CGFloat scale) {
    CGSize own = image.size();
    if (own.width <= 0 || own.height <= 0 || scale <= 0) return nullptr;
    CGFloat aspect = own.width / own.height;
    CGFloat heightPixels =
        std::min(maximumSize.height * scale, std::min(maximumSize.width * scale, own.width * image.scale()) / aspect);
    CGSize size = CGSizeMake(std::round(aspect * heightPixels / scale), std::round(heightPixels / scale));
    if (size.width == 0 || size.height == 0) return nullptr;
    return qelDrawImage(size, false, scale, [&](const CGContextRef&) { image.drawInRect(qelBounds(size)); });
}

std::shared_ptr<UIImage> imageMaskedWithColor(const UIImage& image, const UIColor& color) {
    CGSize size = image.size();
    return qelDrawImage(size, false, image.scale(), [&](const CGContextRef&) {
        image.drawInRect(qelBounds(size));
        color.setFill();
        UIRectFillUsingBlendMode(qelBounds(size), kCGBlendModeSourceIn);
    });
}

std::shared_ptr<UIImage> highlightedImageWithMaskColor(const UIImage& image, const UIColor& color) {
    CGSize size = image.size();
    return qelDrawImage(size, false, image.scale(), [&](const CGContextRef&) {
        image.drawInRect(qelBounds(size));
        color.setFill();
        UIRectFillUsingBlendMode(qelBounds(size), kCGBlendModeSourceAtop);
    });
}

std::shared_ptr<UIImage> decodedImage(const UIImage& image) {
    CGSize size = image.size();
    return qelDrawImage(size, false, image.scale(), [&](const CGContextRef&) { image.drawInRect(qelBounds(size)); });
}

std::shared_ptr<UIImage> imageGradientFromOriengeToRedWithPercent(const UIImage& image, CGFloat percent) {
    CGSize own = image.size();
    CGSize size = CGSizeMake(own.width * percent, own.height);
    return qelDrawImage(size, false, image.scale(), [&](const CGContextRef& context) {
        CGContextBeginTransparencyLayer(context);
        CGContextSetRGBFillColor(context, 1, 0.8, 0, 1);
        CGContextFillRect(context, qelBounds(size));
        auto gradient = CGGradientCreateWithColors(
            {CGColorMake(1, 0.8, 0, 0.2), CGColorMake(217 / 255.0, 80 / 255.0, 81 / 255.0, 0.2),
             CGColorMake(215 / 255.0, 59 / 255.0, 95 / 255.0, 0.3),
             CGColorMake(249 / 255.0, 45 / 255.0, 103 / 255.0, 0.5)},
            {0, 0.33, 0.66, 1});
        CGContextDrawLinearGradient(context, gradient, CGPointMake(0, 0), CGPointMake(size.width, size.height), 0);
        // The image's alpha is the mask of everything painted.
        image.drawInRect(qelBounds(own), kCGBlendModeDestinationIn, 1);
        CGContextEndTransparencyLayer(context);
    });
}

std::shared_ptr<UIImage> invertedImage(const UIImage& image) {
    auto filter = CIFilter::filterWithName("CIColorInvert");
    filter->setInputImage(CIImage::imageWithCGImage(image.CGImage()));
    auto output = filter->outputImage();
    if (!output) return nullptr;
    return UIImage::imageWithCGImage(CIContext::contextWithOptions()->createCGImage(output, output->extent()));
}

std::shared_ptr<UIColor> averageColorInRect(const UIImage& image, CGRect rect) {
    CGRect area = CGRectIntegral(rect);
    if (CGRectIsNull(area) || CGRectIsEmpty(area)) return nullptr;
    auto context = CGContext::createImageContext(area.size, image.scale(), false);
    if (!context) return nullptr;
    UIGraphicsPushContext(context);
    image.drawAtPoint(CGPointMake(-area.origin.x, -area.origin.y));
    UIGraphicsPopContext();
    auto drawn = context->makeImage();
    const auto& pixels = drawn->premultipliedARGB();
    double sums[4] = {0, 0, 0, 0};
    for (std::uint32_t p : pixels) {
        sums[0] += double((p >> 16) & 0xFF);
        sums[1] += double((p >> 8) & 0xFF);
        sums[2] += double(p & 0xFF);
        sums[3] += double(p >> 24);
    }
    double count = double(pixels.size()) * 255.0;
    return UIColor::colorWithRed(sums[0] / count, sums[1] / count, sums[2] / count, sums[3] / count);
}

namespace {

std::shared_ptr<UIImage> imageWithRoundedCorners(const UIImage& image, UIRectCorner corners, CGFloat radius) {
    const CGSize size = image.size();
    if (size.width <= 0 || size.height <= 0) return nullptr;
    const auto path = UIBezierPath::bezierPathWithRoundedRect(CGRectMake(0, 0, size.width, size.height), corners,
                                                              CGSizeMake(radius, radius));
    return imageInsideShape(image, *path);
}

}  // namespace

std::shared_ptr<UIImage> zun_imageWithLeftCornerRadius(const UIImage& image, CGFloat radius) {
    return imageWithRoundedCorners(image, UIRectCornerTopLeft | UIRectCornerBottomLeft, radius);
}

std::shared_ptr<UIImage> zun_imageWithRightCornerRadius(const UIImage& image, CGFloat radius) {
    return imageWithRoundedCorners(image, UIRectCornerTopRight | UIRectCornerBottomRight, radius);
}
