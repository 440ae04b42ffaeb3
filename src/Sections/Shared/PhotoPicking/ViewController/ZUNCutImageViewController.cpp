#include "Sections/Shared/PhotoPicking/ViewController/ZUNCutImageViewController.h"

#include <algorithm>
#include <cmath>

#include "General/Additions/UIImage+QelEnhanced.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreGraphics/CGColor.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CAShapeLayer.h"
#include "Platform/QuartzCore/CATransaction.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIBezierPath.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNAPCImageProcessorBarButtons.h"
#include "Support/Layout/ConstraintBuilder.h"

std::shared_ptr<ZUNCutImageViewController> ZUNCutImageViewController::rectangleCutImageViewControllerWithSize(
    CGSize size) {
    const CGFloat radius = ZUNStyleSheet::currentStyleSheet()->lengthOfRoundedLabelCornerRadius();
    return initWithCutShape(UIBezierPath::bezierPathWithRoundedRect(CGRectMake(0, 0, size.width, size.height), radius));
}

std::shared_ptr<ZUNCutImageViewController> ZUNCutImageViewController::initWithCutShape(
    std::shared_ptr<UIBezierPath> cutShape) {
    ZUN_ASSERT_MAIN_THREAD();
    return std::make_shared<ZUNCutImageViewController>(PassKey<ZUNCutImageViewController>(), std::move(cutShape));
}

ZUNCutImageViewController::ZUNCutImageViewController(PassKey<ZUNCutImageViewController>,
                                                     std::shared_ptr<UIBezierPath> cutShape)
    : cutShape_(cutShape ? std::move(cutShape) : UIBezierPath::bezierPath()) {}

void ZUNCutImageViewController::viewDidLoad() {
    ZUNUIViewController::viewDidLoad();
    createComponents();
    setupUI();
}

void ZUNCutImageViewController::createComponents() {
    // After the base's page view, which therefore carries no title.
    setTitle(std::string("移动和缩放"));
    setAutomaticallyAdjustsScrollViewInsets(false);
    auto root = view();
    root->setBackgroundColor(UIColor::blackColor());

    scrollView_ = std::make_shared<UIScrollView>(CGRectZero);
    scrollView_->setDelegate(std::dynamic_pointer_cast<UIScrollViewDelegate>(shared_from_this()));
    root->addSubview(scrollView_);
    ConstraintBuilder::make(scrollView_, [&](ConstraintMaker& make) { make.edges().equalTo(root); });
    imageView_ = std::make_shared<UIImageView>(CGRectZero);
    scrollView_->addSubview(imageView_);

    shapeLayer_ = CAShapeLayer::layer();
    shapeLayer_->setFillColor(CGColorMake(0, 0, 0, 1));
    shapeLayer_->setStrokeColor(CGColorMake(0, 0, 0, 0.2));
    root->layer()->addSublayer(shapeLayer_);
    shapeLayer_->setOpacity(0.75);
    shapeLayer_->setLineWidth(std::round(UIScreen::mainScreen()->bounds().size.width * 16 / 720));

    ZUNAPCInstallProcessorBarButtons(self<ZUNCutImageViewController>(), &ZUNCutImageViewController::cancel,
                                     &ZUNCutImageViewController::finish);
}

void ZUNCutImageViewController::setImage(std::shared_ptr<UIImage> image, FinishBlock finishBlock,
                                         CancelBlock cancelBlock) {
    ZUN_ASSERT_MAIN_THREAD();
    image_ = std::move(image);
    finishBlock_ = std::move(finishBlock);
    cancelBlock_ = std::move(cancelBlock);
    setupUI();
}

void ZUNCutImageViewController::setupUI() {
    if (!isViewLoaded() || !scrollView_) return;
    setupImageView();
    if (auto done = navigationItem()->rightBarButtonItem()) done->setEnabled(image_ != nullptr);
}

void ZUNCutImageViewController::setupImageView() {
    scrollView_->setZoomScale(1);
    imageView_->setImage(image_);
    imageView_->sizeToFit();
    const CGSize size = image_ ? image_->size() : CGSizeZero;
    scrollView_->setContentSize(size);
    // A side of zero would give an endless minimum (and a division by zero
    // below): such an image keeps the scroll view's limits.
    if (size.width <= 0 || size.height <= 0) return;
    const CGSize shape = cutShape_->bounds().size;
    const double minimum = std::max(shape.width / size.width, shape.height / size.height);
    scrollView_->setMinimumZoomScale(minimum);
    scrollView_->setMaximumZoomScale(std::max(minimum, 1.5));
    std::weak_ptr<ZUNCutImageViewController> weak = self<ZUNCutImageViewController>();
    dispatch_async(dispatch_get_main_queue(), bindWeak(weak, &ZUNCutImageViewController::setupInitialState));
}

void ZUNCutImageViewController::setupInitialState() {
    if (!image_) return;
    const CGSize size = image_->size();
    if (size.width <= 0 || size.height <= 0) return;
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    const double fit = std::min(screen.width / size.width, screen.height / size.height);
    const double zoom = std::min(scrollView_->maximumZoomScale(), std::max(scrollView_->minimumZoomScale(), fit));
    scrollView_->setZoomScale(zoom);
    // Centres the image in the view; set as it is, not held to the scroll
    // range.
    const CGSize viewSize = view()->bounds().size;
    scrollView_->setContentOffset(
        CGPointMake(-(viewSize.width - size.width * zoom) / 2, -(viewSize.height - size.height * zoom) / 2));
}

void ZUNCutImageViewController::viewDidLayoutSubviews() {
    ZUNUIViewController::viewDidLayoutSubviews();
    if (!shapeLayer_) return;
    CATransaction::begin();
    CATransaction::setDisableActions(true);
    layoutShapeLayer();
    CATransaction::commit();
    setupContentInset();
}

void ZUNCutImageViewController::layoutShapeLayer() {
    const CGRect bounds = view()->bounds();
    const CGRect box = cutShape_->bounds();
    if (!CGRectIsNull(box)) {
        cutShape_->applyTransform(
            CGAffineTransformMakeTranslation((bounds.size.width - box.size.width) / 2 - box.origin.x,
                                             (bounds.size.height - box.size.height) / 2 - box.origin.y));
    }
    auto overlay = UIBezierPath::bezierPathWithRect(bounds);
    overlay->appendPath(*cutShape_->bezierPathByReversingPath());
    shapeLayer_->setPath(overlay->CGPath());
    shapeLayer_->setFrame(bounds);
}

void ZUNCutImageViewController::setupContentInset() {
    const CGRect window = windowRect();
    scrollView_->setContentInset(UIEdgeInsetsMake(window.origin.y, window.origin.x, window.origin.y, window.origin.x));
}

CGRect ZUNCutImageViewController::windowRect() {
    const CGSize viewSize = view()->bounds().size;
    CGSize shape = cutShape_->bounds().size;
    if (CGRectIsNull(cutShape_->bounds())) shape = CGSizeZero;
    return CGRectMake((viewSize.width - shape.width) / 2, (viewSize.height - shape.height) / 2, shape.width,
                      shape.height);
}

std::shared_ptr<UIView> ZUNCutImageViewController::viewForZoomingInScrollView(UIScrollView&) {
    return imageView_;
}

std::shared_ptr<UIImage> ZUNCutImageViewController::createTargetImage() {
    if (!image_ || !imageView_) return nullptr;
    const CGRect inImage = view()->convertRect(windowRect(), imageView_);
    return imageAtRect(*image_, inImage);
}

void ZUNCutImageViewController::cancel() {
    if (cancelBlock_) cancelBlock_();
}

void ZUNCutImageViewController::finish() {
    ZUN_ASSERT_MAIN_THREAD();
    if (finishBlock_) finishBlock_(createTargetImage());
}
