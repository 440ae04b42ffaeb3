#include "Sections/Shared/Media/View/ZUNPhotoBrowserView.h"

#include <algorithm>
#include <cmath>

#include "Platform/CoreGraphics/CGAffineTransform.h"
#include "Platform/CoreMotion/CMMotionManager.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/CADisplayLink.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UITapGestureRecognizer.h"
#include "Platform/UIKit/UIVisualEffectView.h"

namespace {
constexpr double kPhotoViewMotionRatio = 0.7;
}

void ZUNPhotoBrowserViewScrollView::setContentSize(CGSize size) {
    UIScrollView::setContentSize(CGSizeMake(std::round(size.width), std::round(size.height)));
}

std::shared_ptr<ZUNPhotoBrowserView> ZUNPhotoBrowserView::initWithFrame(CGRect frame) {
    auto view = std::make_shared<ZUNPhotoBrowserView>(PassKey<ZUNPhotoBrowserView>(), frame);
    view->createComponents();
    return view;
}

ZUNPhotoBrowserView::ZUNPhotoBrowserView(PassKey<ZUNPhotoBrowserView>, CGRect frame) : UIView(frame) {}

ZUNPhotoBrowserView::~ZUNPhotoBrowserView() {
    imageBrowserViewsWithMotion().remove(this);
    if (motionManager_ && motionManager_->isDeviceMotionActive()) motionManager_->stopDeviceMotionUpdates();
}

ZUNTiltPanningGroup& ZUNPhotoBrowserView::imageBrowserViewsWithMotion() {
    static ZUNTiltPanningGroup group;
    return group;
}

void ZUNPhotoBrowserView::createComponents() {
    CGRect bounds = this->bounds();
    if (PlatformDevice::compareSystemVersion("8.0") != NSOrderedAscending) {
        blurBackgroundImageView_ = std::make_shared<UIImageView>(bounds);
        blurBackgroundImageView_->setContentMode(UIViewContentModeScaleAspectFill);
        blurBackgroundImageView_->setClipsToBounds(true);
        addSubview(blurBackgroundImageView_);
        blurEffectView_ = std::make_shared<UIVisualEffectView>(UIBlurEffect::effectWithStyle(UIBlurEffectStyle::Dark));
        blurEffectView_->setFrame(bounds);
        addSubview(blurEffectView_);
    }
    scrollView_ = std::make_shared<ZUNPhotoBrowserViewScrollView>(bounds);
    scrollView_->setBounces(true);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setDelegate(std::dynamic_pointer_cast<UIScrollViewDelegate>(self<ZUNPhotoBrowserView>()));
    addSubview(scrollView_);
    imageView_ = std::make_shared<UIImageView>(CGRectZero);
    scrollView_->addSubview(imageView_);
    motionScrollIndicator_.install(*layer());

    std::weak_ptr<ZUNPhotoBrowserView> weakSelf = self<ZUNPhotoBrowserView>();
    doubleTap_ =
        std::make_shared<UITapGestureRecognizer>(nullptr, bindWeak(weakSelf, &ZUNPhotoBrowserView::doubleTapped));
    doubleTap_->setNumberOfTapsRequired(2);
    addGestureRecognizer(doubleTap_);
    motionManager_ = std::make_shared<CMMotionManager>();
    prepareForReuse();
    laidOutSize_ = bounds.size;
}

std::shared_ptr<UIImage> ZUNPhotoBrowserView::image() const {
    return imageView_->image();
}

void ZUNPhotoBrowserView::setImage(std::shared_ptr<UIImage> image) {
    ZUN_ASSERT_MAIN_THREAD();
    if (image == imageView_->image()) return;
    if (!image) setExpandingState(false, false);
    imageView_->setImage(image);
    if (blurBackgroundImageView_) blurBackgroundImageView_->setImage(image);
    if (!image) return;
    scrollView_->setMinimumZoomScale(1);
    scrollView_->setMaximumZoomScale(1);
    scrollView_->setZoomScale(1);
    imageView_->setTransform(CGAffineTransformIdentity);
    imageView_->setFrame(CGRectMake(0, 0, image->size().width, image->size().height));
    scrollView_->setContentSize(image->size());
    resetImageZoomScales();
    lastZoomScaleInNormalState_ = scrollView_->zoomScale();
}

CGRect ZUNPhotoBrowserView::imageFrame() const {
    if (!imageView_->image()) return CGRectZero;
    return imageView_->convertRect(imageView_->bounds(), self<ZUNPhotoBrowserView>());
}

double ZUNPhotoBrowserView::aspectFitScale() const {
    auto image = imageView_->image();
    CGSize view = bounds().size;
    if (!image || image->size().width == 0 || image->size().height == 0 || view.width == 0 || view.height == 0) {
        return 1;
    }
    return std::min(view.width / image->size().width, view.height / image->size().height);
}

double ZUNPhotoBrowserView::aspectFillScale() const {
    auto image = imageView_->image();
    CGSize view = bounds().size;
    if (!image || image->size().width == 0 || image->size().height == 0 || view.width == 0 || view.height == 0) {
        return 1;
    }
    return std::max(view.width / image->size().width, view.height / image->size().height);
}

bool ZUNPhotoBrowserView::suitableForMotion() const {
    auto image = imageView_->image();
    if (!image || image->size().width <= 0) return false;
    return image->size().height / image->size().width < kPhotoViewMotionRatio;
}

void ZUNPhotoBrowserView::resetImageZoomScales() {
    if (!imageView_->image()) return;
    double fit = aspectFitScale();
    double minimum = std::min(fit, 1.0);
    double maximum = std::max({imageMaximumZoomScaleLowerBound, aspectFillScale(), minimum});
    scrollView_->setMinimumZoomScale(minimum);
    scrollView_->setMaximumZoomScale(maximum);
    scrollView_->setZoomScale(fit);
    centerImageViewInScrollView();
}

void ZUNPhotoBrowserView::centerImageViewInScrollView() {
    UIEdgeInsets insets = scrollView_->contentInset();
    CGSize available = scrollView_->bounds().size;
    available.width -= insets.left + insets.right;
    available.height -= insets.top + insets.bottom;
    CGRect frame = imageView_->frame();
    frame.origin.x = frame.size.width < available.width ? (available.width - frame.size.width) / 2 : 0;
    frame.origin.y = frame.size.height < available.height ? (available.height - frame.size.height) / 2 : 0;
    imageView_->setFrame(frame);
}

void ZUNPhotoBrowserView::setExpandingState(bool expanded) {
    setExpandingState(expanded, false);
}

void ZUNPhotoBrowserView::setExpandingState(bool expanded, bool animated) {
    CGRect visible = scrollView_->bounds();
    CGPoint middle{visible.origin.x + visible.size.width / 2, visible.origin.y + visible.size.height / 2};
    setExpandingState(expanded, imageView_->convertPointFrom(middle, scrollView_), animated);
}

void ZUNPhotoBrowserView::setExpandingState(bool expanded, CGPoint center, bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    if (expanded == expandingState_) return;
    expandingState_ = expanded;
    scrollView_->setContentOffset(scrollView_->contentOffset());
    if (expanded) {
        const bool motion = suitableForMotion();
        double target = motion ? aspectFillScale() : scrollView_->maximumZoomScale();
        // Already there: no zoom will end to start the panning.
        if (motion && scrollView_->zoomScale() == target) beginMotionUpdate();
        zoomToScale(target, center, animated);
    } else {
        endMotionUpdate();
        if (!scrollView_->isZooming()) zoomToScale(lastZoomScaleInNormalState_, center, animated);
    }
    if (expandingStateChangedBlock) expandingStateChangedBlock(expanded);
}

void ZUNPhotoBrowserView::zoomToScale(double scale, CGPoint center, bool animated) {
    float s = static_cast<float>(scale);
    CGSize size = bounds().size;
    CGSize zoomed{size.width / s, size.height / s};
    scrollView_->zoomToRect(
        CGRectMake(center.x - zoomed.width / 2, center.y - zoomed.height / 2, zoomed.width, zoomed.height), animated);
}

void ZUNPhotoBrowserView::doubleTapped(const std::shared_ptr<UIGestureRecognizer>& recognizer) {
    if (recognizer->state() != UIGestureRecognizerStateEnded || !imageView_->image()) return;
    setExpandingState(!expandingState_, recognizer->locationInView(imageView_), true);
}

void ZUNPhotoBrowserView::setShowBlurBackground(bool show) {
    showBlurBackground_ = show;
    if (blurBackgroundImageView_) blurBackgroundImageView_->setHidden(!show);
    if (blurEffectView_) blurEffectView_->setHidden(!show);
}

void ZUNPhotoBrowserView::setBlurBackgroundHidden(bool hidden) {
    if (blurBackgroundImageView_) blurBackgroundImageView_->setAlpha(hidden ? 0 : 1);
}

void ZUNPhotoBrowserView::prepareForReuse() {
    scrollView_->setContentOffset(CGPointZero);
    currenScrollingSpeed_ = 0;
    endMotionUpdate();
    imageMaximumZoomScaleLowerBound = 1.2;
    lastZoomScaleInNormalState_ = 1;
    expandingState_ = false;
    setImage(nullptr);
}

void ZUNPhotoBrowserView::layoutSubviews() {
    UIView::layoutSubviews();
    CGRect bounds = this->bounds();
    if (blurBackgroundImageView_) blurBackgroundImageView_->setFrame(bounds);
    if (blurEffectView_) blurEffectView_->setFrame(bounds);
    scrollView_->setFrame(bounds);
    if (!(laidOutSize_ == bounds.size)) {
        laidOutSize_ = bounds.size;
        resetImageZoomScales();
    }
    updateMotionScrollIndicator();
}

std::shared_ptr<UIView> ZUNPhotoBrowserView::viewForZoomingInScrollView(UIScrollView&) {
    return imageView_;
}

void ZUNPhotoBrowserView::scrollViewDidZoom(UIScrollView& scrollView) {
    centerImageViewInScrollView();
    if (scrollView.isZooming()) {
        setExpandingState(false, false);
        lastZoomScaleInNormalState_ = scrollView.zoomScale();
    }
}

void ZUNPhotoBrowserView::scrollViewDidEndZooming(UIScrollView&, UIView*, double) {
    if (expandingState_ && suitableForMotion()) beginMotionUpdate();
}

void ZUNPhotoBrowserView::scrollViewDidScroll(UIScrollView&) {
    updateMotionScrollIndicator();
}

void ZUNPhotoBrowserView::beginMotionUpdate() {
    ZUN_ASSERT_MAIN_THREAD();
    motionScrollIndicator_.setHidden(false);
    imageBrowserViewsWithMotion().add(std::dynamic_pointer_cast<ZUNTiltPanningView>(self<ZUNPhotoBrowserView>()));
    if (motionManager_->isDeviceMotionActive() || !motionManager_->isDeviceMotionAvailable()) return;
    currenScrollingSpeed_ = 0;
    motionManager_->startDeviceMotionUpdates();
    updateMotionScrollIndicator();
}

void ZUNPhotoBrowserView::endMotionUpdate() {
    ZUN_ASSERT_MAIN_THREAD();
    motionScrollIndicator_.setHidden(true);
    if (motionManager_ && motionManager_->isDeviceMotionActive()) motionManager_->stopDeviceMotionUpdates();
    currenScrollingSpeed_ = 0;
    imageBrowserViewsWithMotion().remove(this);
}

void ZUNPhotoBrowserView::tiltPanningFrame(CADisplayLink& link) {
    if (scrollView_->isDragging() || scrollView_->isZooming() || scrollView_->isDecelerating() ||
        scrollView_->isTracking() || !expandingState_) {
        return;
    }
    // Only a running manager's samples: an old one would keep a view without sensors moving.
    const auto motion = motionManager_->isDeviceMotionActive() ? motionManager_->deviceMotion() : nullptr;
    const double rotation = motion ? motion->rotationRate().y : 0;
    const CGPoint offset = scrollView_->contentOffset();
    const auto step = ZUNTiltPanNextStep(currenScrollingSpeed_, rotation, offset.x, link.duration(),
                                         scrollView_->bounds().size.width, scrollView_->contentSize().width);
    scrollView_->setContentOffset(CGPointMake(step.offsetX, offset.y));
    updateMotionScrollIndicator();
    currenScrollingSpeed_ = step.speed;
}

void ZUNPhotoBrowserView::updateMotionScrollIndicator() {
    motionScrollIndicator_.layout(bounds(), scrollView_->contentOffset().x, scrollView_->bounds().size.width,
                                  scrollView_->contentSize().width);
}
