#include "Sections/Shared/PhotoPicking/ViewController/ZUNAPCAdaptorAvatarCutterViewController.h"

#include <algorithm>
#include <cmath>

#include "General/Additions/UIImage+QelEnhanced.h"
#include "General/Lists/Cells/UIScrollView+Utility.h"
#include "Platform/CoreGraphics/CGContext.h"
#include "Platform/CoreImage/CIContext.h"
#include "Platform/CoreImage/CIDetector.h"
#include "Platform/CoreImage/CIImage.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNAPCImageProcessorBarButtons.h"

namespace {

// The EXIF orientation the detector is told for an image's orientation.
int avatarCutterDetectorOrientation(UIImageOrientation orientation) {
    switch (orientation) {
        case UIImageOrientation::Up:
            return 1;
        case UIImageOrientation::Down:
            return 3;
        case UIImageOrientation::Left:
            return 8;
        case UIImageOrientation::Right:
            return 6;
        case UIImageOrientation::UpMirrored:
            return 2;
        case UIImageOrientation::DownMirrored:
            return 4;
        case UIImageOrientation::LeftMirrored:
            return 5;
        case UIImageOrientation::RightMirrored:
            return 7;
    }
    return 1;
}

// The widest output in points (for a source of scale 1).
constexpr CGFloat kAvatarCutterOutputWidth = 640;

}  // namespace

ZUNAPCAdaptorAvatarCutterCoverView::ZUNAPCAdaptorAvatarCutterCoverView() {
    setUserInteractionEnabled(false);
    setBackgroundColor(UIColor::clearColor());
}

void ZUNAPCAdaptorAvatarCutterCoverView::drawRect(CGRect rect) {
    auto context = UIGraphicsGetCurrentContext();
    if (!context) return;
    const CGFloat side = ZUNAPCAdaptorAvatarCutterViewController::windowSide();
    CGContextSetRGBFillColor(context, 0, 0, 0, 0.6);
    CGContextFillRect(context, rect);
    const CGRect hole = CGRectMake((rect.size.width - side) / 2, (rect.size.height - side) / 2, side, side);
    CGContextSetBlendMode(context, kCGBlendModeClear);
    CGContextSetRGBFillColor(context, 0, 0, 0, 0);
    CGContextFillEllipseInRect(context, hole);
    CGContextSetBlendMode(context, kCGBlendModeNormal);
    const CGFloat line = UIScreen::mainScreen()->bounds().size.width * 7 / 720;
    CGContextSetStrokeColorWithColor(context, CGColorMake(1, 1, 1, 0.3));
    CGContextSetLineWidth(context, line);
    CGContextAddEllipseInRect(context,
                              CGRectMake(hole.origin.x + line / 2, hole.origin.y + line / 2, side - line, side - line));
    CGContextDrawPath(context, kCGPathEOFillStroke);
}

ZUNAPCAdaptorAvatarCutterViewController::ZUNAPCAdaptorAvatarCutterViewController(
    PassKey<ZUNAPCAdaptorAvatarCutterViewController>) {}

std::shared_ptr<ZUNAPCAdaptorAvatarCutterViewController> ZUNAPCAdaptorAvatarCutterViewController::create() {
    ZUN_ASSERT_MAIN_THREAD();
    // The face search's set-up is loaded while the user picks the photo.
    CIDetector::prepareType(CIDetectorTypeFace);
    auto cutter =
        std::make_shared<ZUNAPCAdaptorAvatarCutterViewController>(PassKey<ZUNAPCAdaptorAvatarCutterViewController>());
    cutter->setup();
    return cutter;
}

CGFloat ZUNAPCAdaptorAvatarCutterViewController::windowSide() {
    return UIScreen::mainScreen()->bounds().size.width * 680 / 720;
}

void ZUNAPCAdaptorAvatarCutterViewController::setup() {
    setTitle(std::string("移动和缩放"));
    auto root = view();
    root->setBackgroundColor(UIColor::blackColor());

    scrollView_ = std::make_shared<UIScrollView>(root->bounds());
    scrollView_->setDelegate(std::dynamic_pointer_cast<UIScrollViewDelegate>(shared_from_this()));
    scrollView_->setBackgroundColor(UIColor::clearColor());
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    root->addSubview(scrollView_);

    const CGFloat side = windowSide();
    imageView_ = std::make_shared<UIImageView>(CGRectMake(0, 0, side, side));
    scrollView_->addSubview(imageView_);
    scrollView_->setContentSize(CGSizeMake(side, side));

    coverView_ = std::make_shared<ZUNAPCAdaptorAvatarCutterCoverView>();
    coverView_->setFrame(root->bounds());
    root->addSubview(coverView_);

    ZUNAPCInstallProcessorBarButtons(self<ZUNAPCAdaptorAvatarCutterViewController>(),
                                     &ZUNAPCAdaptorAvatarCutterViewController::cancel,
                                     &ZUNAPCAdaptorAvatarCutterViewController::finish);
}

void ZUNAPCAdaptorAvatarCutterViewController::viewDidLoad() {
    ZUNUIViewController::viewDidLoad();
    setEdgesForExtendedLayout(UIRectEdgeNone);
}

void ZUNAPCAdaptorAvatarCutterViewController::viewWillLayoutSubviews() {
    ZUNUIViewController::viewWillLayoutSubviews();
    const CGRect bounds = view()->bounds();
    if (!scrollView_) return;
    // What lies under the window's centre stays there when the view changes
    // size (shown in a navigation controller after the image was set).
    const CGSize before = scrollView_->frame().size;
    const CGPoint offset = scrollView_->contentOffset();
    const CGPoint centre = CGPointMake(offset.x + before.width / 2, offset.y + before.height / 2);
    scrollView_->setFrame(bounds);
    if (coverView_) coverView_->setFrame(bounds);
    const CGFloat side = windowSide();
    const CGFloat vertical = (bounds.size.height - side) / 2;
    const CGFloat horizontal = (bounds.size.width - side) / 2;
    scrollView_->setContentInset(UIEdgeInsetsMake(vertical, horizontal, vertical, horizontal));
    if (hasUsableImage() && !CGSizeEqualToSize(before, bounds.size) && before.width > 0 && before.height > 0)
        setClampedContentOffset(CGPointMake(centre.x - bounds.size.width / 2, centre.y - bounds.size.height / 2));
}

void ZUNAPCAdaptorAvatarCutterViewController::setClampedContentOffset(CGPoint offset) {
    offset.x = std::clamp(offset.x, minimumXContentOffset(*scrollView_),
                          std::max(minimumXContentOffset(*scrollView_), maximumXContentOffset(*scrollView_)));
    offset.y = std::clamp(offset.y, minimumYContentOffset(*scrollView_),
                          std::max(minimumYContentOffset(*scrollView_), maximumYContentOffset(*scrollView_)));
    scrollView_->setContentOffset(offset, false);
}

std::shared_ptr<UIView> ZUNAPCAdaptorAvatarCutterViewController::viewForZoomingInScrollView(UIScrollView&) {
    return imageView_;
}

bool ZUNAPCAdaptorAvatarCutterViewController::hasUsableImage() const {
    return image_ && image_->size().width != 0 && image_->size().height != 0;
}

void ZUNAPCAdaptorAvatarCutterViewController::setImage(std::shared_ptr<UIImage> image, FinishBlock finishBlock,
                                                       CancelBlock cancelBlock) {
    ZUN_ASSERT_MAIN_THREAD();
    finishBlock_ = std::move(finishBlock);
    cancelBlock_ = std::move(cancelBlock);
    image_ = std::move(image);
    if (!hasUsableImage()) return;
    updateZoomScale();
    updateCirclePositionForFaceDetecting();
    updatePosition();
}

void ZUNAPCAdaptorAvatarCutterViewController::updateZoomScale() {
    const CGSize size = image_->size();
    scrollView_->setZoomScale(1);
    imageView_->setTransform(CGAffineTransformIdentity);
    imageView_->setImage(image_);
    imageView_->setFrame(CGRectMake(0, 0, size.width, size.height));
    scrollView_->setContentSize(size);
    const double minimum = windowSide() / std::min(size.width, size.height);
    scrollView_->setMinimumZoomScale(minimum);
    scrollView_->setMaximumZoomScale(std::max(minimum, 1.0));
}

void ZUNAPCAdaptorAvatarCutterViewController::updateCirclePositionForFaceDetecting() {
    faceRect_ = CGRectZero;
    auto ciImage = CIImage::initWithImage(image_);
    auto detector = CIDetector::detectorOfType(CIDetectorTypeFace, CIContext::contextWithOptions(),
                                               Json{{CIDetectorAccuracy, CIDetectorAccuracyLow}});
    if (!ciImage || !detector) return;
    const auto features = detector->featuresInImage(
        ciImage, Json{{CIDetectorImageOrientation, avatarCutterDetectorOrientation(image_->imageOrientation())}});
    if (features.empty()) return;
    const CGRect found = features.front()->bounds();
    const auto bitmap = image_->CGImage();
    if (!bitmap) return;
    const CGFloat bitmapHeight = static_cast<CGFloat>(CGImageGetHeight(bitmap));
    const CGRect topLeft = CGRectMake(found.origin.x, bitmapHeight - found.origin.y - found.size.height,
                                      found.size.width, found.size.height);
    // Displayed pixels; the zoom and the cut work in points.
    const CGRect pixels = imageRectFrombitmapRect(*image_, topLeft);
    const CGFloat scale = image_->scale() > 0 ? image_->scale() : 1;
    faceRect_ = CGRectMake(pixels.origin.x / scale, pixels.origin.y / scale, pixels.size.width / scale,
                           pixels.size.height / scale);
}

void ZUNAPCAdaptorAvatarCutterViewController::updatePosition() {
    view()->layoutIfNeeded();
    const CGSize viewSize = view()->bounds().size;
    const CGSize imageSize = image_->size();
    const CGFloat side = windowSide();
    const double minimum = scrollView_->minimumZoomScale();
    const double maximum = scrollView_->maximumZoomScale();
    double zoom = 0;
    CGPoint target;
    if (!CGRectEqualToRect(faceRect_, CGRectZero)) {
        zoom = std::min(side / faceRect_.size.width, side / faceRect_.size.height) / 1.4142135623730951;
        zoom = std::clamp(zoom, minimum, maximum);
        target = CGPointMake(CGRectGetMidX(faceRect_) * zoom, CGRectGetMidY(faceRect_) * zoom);
    } else {
        zoom = std::min(viewSize.width / imageSize.width, viewSize.height / imageSize.height);
        zoom = std::clamp(zoom, minimum, maximum);
        target = CGPointMake(imageSize.width * zoom / 2, imageSize.height * zoom / 2);
    }
    scrollView_->setZoomScale(zoom, false);
    setClampedContentOffset(CGPointMake(target.x - viewSize.width / 2, target.y - viewSize.height / 2));
}

void ZUNAPCAdaptorAvatarCutterViewController::cancel() {
    if (cancelBlock_) cancelBlock_();
}

std::shared_ptr<UIImage> ZUNAPCAdaptorAvatarCutterViewController::outputImage() {
    if (!hasUsableImage()) return nullptr;
    const CGSize viewSize = view()->bounds().size;
    const CGPoint offset = scrollView_->contentOffset();
    const CGPoint middle = CGPointMake(offset.x + viewSize.width / 2, offset.y + viewSize.height / 2);
    const CGFloat side = windowSide();
    const double zoom = scrollView_->zoomScale() > 0 ? scrollView_->zoomScale() : 1;
    const CGRect square =
        CGRectMake((middle.x - side / 2) / zoom, (middle.y - side / 2) / zoom, side / zoom, side / zoom);
    auto cut = imageAtRect(*image_, square);
    if (!cut) return nullptr;
    const CGFloat scale = std::max<CGFloat>(1, cut->size().width / kAvatarCutterOutputWidth);
    return UIImage::imageWithCGImage(cut->CGImage(), scale, image_->imageOrientation());
}

void ZUNAPCAdaptorAvatarCutterViewController::finish() {
    ZUN_ASSERT_MAIN_THREAD();
    if (finishBlock_) finishBlock_(outputImage());
}
