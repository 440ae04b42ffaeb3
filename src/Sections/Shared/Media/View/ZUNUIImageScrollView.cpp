#include "Sections/Shared/Media/View/ZUNUIImageScrollView.h"

#include <algorithm>
#include <cmath>

#include "General/Base/FilePicker/NSURL+QWDSFilePicker.h"
#include "General/Base/Upload/UIImageView+ZUNImageUploader.h"
#include "General/Media/ZUNAvoidFilePickerResizeImageView.h"
#include "Platform/CoreGraphics/CGAffineTransform.h"
#include "Platform/CoreMotion/CMMotionManager.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/CADisplayLink.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/CATransition.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILongPressGestureRecognizer.h"
#include "Platform/UIKit/UITapGestureRecognizer.h"
#include "Support/ImageCache/UIImageView+WebCache.h"

namespace {
constexpr double kImageScrollViewFadeDuration = 0.3;
}  // namespace

std::shared_ptr<ZUNUIImageScrollView> ZUNUIImageScrollView::initWithFrame(CGRect frame) {
    auto view = std::make_shared<ZUNUIImageScrollView>(PassKey<ZUNUIImageScrollView>(), frame);
    view->setup();
    return view;
}

ZUNUIImageScrollView::ZUNUIImageScrollView(PassKey<ZUNUIImageScrollView>, CGRect frame) : UIScrollView(frame) {}

ZUNUIImageScrollView::~ZUNUIImageScrollView() {
    imageScrollViewsWithMotion().remove(this);
    if (motionManager_ && motionManager_->isDeviceMotionActive()) motionManager_->stopDeviceMotionUpdates();
}

ZUNTiltPanningGroup& ZUNUIImageScrollView::imageScrollViewsWithMotion() {
    static ZUNTiltPanningGroup group;
    return group;
}

void ZUNUIImageScrollView::setup() {
    motionManager_ = std::make_shared<CMMotionManager>();
    setBounces(true);
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
    setDelegate(std::dynamic_pointer_cast<UIScrollViewDelegate>(self<ZUNUIImageScrollView>()));

    std::weak_ptr<ZUNUIImageScrollView> weakSelf = self<ZUNUIImageScrollView>();
    doubleTap_ =
        std::make_shared<UITapGestureRecognizer>(nullptr, bindWeak(weakSelf, &ZUNUIImageScrollView::handleDoubleTap));
    doubleTap_->setNumberOfTapsRequired(2);
    addGestureRecognizer(doubleTap_);
    singleTap_ =
        std::make_shared<UITapGestureRecognizer>(nullptr, bindWeak(weakSelf, &ZUNUIImageScrollView::handleSingleTap));
    singleTap_->requireGestureRecognizerToFail(doubleTap_);
    addGestureRecognizer(singleTap_);
    setSingleTapEanble(true);
    longPress_ = std::make_shared<UILongPressGestureRecognizer>(
        nullptr, bindWeak(weakSelf, &ZUNUIImageScrollView::handleLongPressGesture));
    addGestureRecognizer(longPress_);

    imageView_ = std::make_shared<ZUNAvoidFilePickerResizeImageView>(bounds());
    imageView_->setContentMode(UIViewContentModeScaleAspectFill);
    addSubview(imageView_);
    setMinimumZoomScale(1);
    maxImageZoomScale_ = 1;
    laidOutBounds_ = bounds();
}

void ZUNUIImageScrollView::setImageWithImageUploader(const std::shared_ptr<ZUNImageUploader>& uploader,
                                                     std::shared_ptr<UIImage> placeholder, ImageBlock completed) {
    ZUN_ASSERT_MAIN_THREAD();
    image_ = placeholder;
    imageView_->setImage(placeholder);
    updateScrollViewZoomScaleWithImage(placeholder);
    const bool hadPlaceholder = placeholder != nullptr;
    std::weak_ptr<ZUNUIImageScrollView> weakSelf = self<ZUNUIImageScrollView>();
    zun_setImageUploader(imageView_, uploader,
                         [weakSelf, hadPlaceholder, completed](const std::shared_ptr<UIImage>& image, bool) {
                             auto view = weakSelf.lock();
                             if (view && image) {
                                 view->image_ = image;
                                 view->updateScrollViewZoomScaleWithImage(image);
                                 if (hadPlaceholder) view->imageView_->layer()->removeAllAnimations();
                             }
                             if (completed) completed(image);
                         });
}

void ZUNUIImageScrollView::setImageWithURL(const std::optional<NSURL>& url, std::shared_ptr<UIImage> placeholder,
                                           ImageBlock completed) {
    ZUN_ASSERT_MAIN_THREAD();
    std::optional<NSURL> original;
    if (url) original = fp_originalURL(*url);
    image_ = placeholder;
    imageView_->setImage(placeholder);
    updateScrollViewZoomScaleWithImage(placeholder);
    std::weak_ptr<ZUNUIImageScrollView> weakSelf = self<ZUNUIImageScrollView>();
    ::setImageWithURL(imageView_, original, placeholder, ZUNWebImageRetryFailed, nullptr,
                      [weakSelf, completed](std::shared_ptr<UIImage> image, NSErrorPtr error, ZUNImageCacheType type,
                                            const std::optional<NSURL>&) {
                          auto view = weakSelf.lock();
                          if (view && image && !error) {
                              view->image_ = image;
                              view->updateScrollViewZoomScaleWithImage(image);
                              if (type != ZUNImageCacheType::Memory) view->fadeIn();
                          }
                          if (completed) completed(error ? nullptr : image);
                      });
}

void ZUNUIImageScrollView::setImageWithDefaultPlaceholderWithURL(const std::optional<NSURL>& url, ImageBlock completed,
                                                                 ZUNDefaultPlaceholderSize size,
                                                                 ZUNDefaultPlaceholderType type) {
    ZUN_ASSERT_MAIN_THREAD();
    auto placeholder = zun_defaultPlaceholderImage(type, size);
    imageView_->setContentMode(UIViewContentModeCenter);
    if (placeholder) {
        CGRect bounds = imageView_->bounds();
        bounds.size = placeholder->size();
        imageView_->setBounds(bounds);
    }
    std::weak_ptr<ZUNUIImageScrollView> weakSelf = self<ZUNUIImageScrollView>();
    ::setImageWithURL(imageView_, url, placeholder, 0, nullptr,
                      [weakSelf, completed](std::shared_ptr<UIImage> image, NSErrorPtr error, ZUNImageCacheType type,
                                            const std::optional<NSURL>&) {
                          auto view = weakSelf.lock();
                          if (view && image && !error) {
                              view->imageView_->setContentMode(UIViewContentModeScaleToFill);
                              view->image_ = image;
                              view->updateScrollViewZoomScaleWithImage(image);
                              if (type != ZUNImageCacheType::Memory) view->fadeIn();
                          }
                          if (completed) completed(error ? nullptr : image);
                      });
}

void ZUNUIImageScrollView::fadeIn() {
    layer()->removeAnimationForKey(kCATransition);
    auto fade = CATransition::animation();
    fade->type = kCATransitionFade;
    fade->duration = kImageScrollViewFadeDuration;
    layer()->addAnimation(fade, kCATransition);
}

double ZUNUIImageScrollView::aspectFitScale() const {
    const CGSize view = frame().size;
    if (!image_ || image_->size().width == 0 || image_->size().height == 0 || view.width == 0 || view.height == 0) {
        return 1;
    }
    return std::min(view.width / image_->size().width, view.height / image_->size().height);
}

double ZUNUIImageScrollView::aspectFillScale() const {
    const CGSize view = frame().size;
    if (!image_ || image_->size().width == 0 || image_->size().height == 0 || view.width == 0 || view.height == 0) {
        return 1;
    }
    return std::max(view.width / image_->size().width, view.height / image_->size().height);
}

void ZUNUIImageScrollView::updateZoomLimits(const std::shared_ptr<UIImage>& image) {
    if (!image) return;
    setMinimumZoomScale(std::min(aspectFitScale(), 1.0));
    setMaximumZoomScale(std::max(aspectFillScale(), maxImageZoomScale_));
}

void ZUNUIImageScrollView::updateScrollViewZoomScaleWithImage(const std::shared_ptr<UIImage>& image) {
    if (!image || CGRectEqualToRect(bounds(), CGRectZero)) return;
    updateZoomLimits(image);
    const CGSize size = image->size();
    setZoomScale(1);
    imageView_->setTransform(CGAffineTransformIdentity);
    imageView_->setFrame(CGRectMake(0, 0, size.width, size.height));
    setContentSize(size);
    const CGSize view = frame().size;
    const double fit =
        size.width > 0 && size.height > 0 ? std::min(view.width / size.width, view.height / size.height) : 1;
    setZoomScale(fit);
    savedNormalScale_ = zoomScale();
    centerImageView();
}

void ZUNUIImageScrollView::updateZoomScaleToAspectFit() {
    auto image = imageView_->image();
    if (!image || image->size().width == 0 || image->size().height == 0) return;
    const CGSize view = frame().size;
    setZoomScale(std::min(view.width / image->size().width, view.height / image->size().height));
    savedNormalScale_ = zoomScale();
}

void ZUNUIImageScrollView::centerImageView() {
    const CGSize available = bounds().size;
    CGRect frame = imageView_->frame();
    frame.origin.x = frame.size.width < available.width ? (available.width - frame.size.width) / 2 : 0;
    frame.origin.y = frame.size.height < available.height ? (available.height - frame.size.height) / 2 : 0;
    imageView_->setFrame(frame);
}

void ZUNUIImageScrollView::setStatus(Status status) {
    setStatus(status, false);
}

void ZUNUIImageScrollView::setStatus(Status status, bool animated) {
    const CGRect visible = bounds();
    const CGPoint middle{CGRectGetMidX(visible), CGRectGetMidY(visible)};
    setStatus(status, imageView_->convertPointFrom(middle, self<ZUNUIImageScrollView>()), animated);
}

void ZUNUIImageScrollView::setStatus(Status status, CGPoint center, bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    if (status == status_) return;
    status_ = status;
    setContentOffset(contentOffset());
    if (status_ == StatusExpanded) {
        const double fill = aspectFillScale();
        if (scrollWithGravityWhenExpanded_ && zoomScale() == fill) beginMotionUpdate();
        zoomToScale(fill, center, animated);
    } else {
        endMotionUpdate();
        if (!isZooming()) zoomToScale(savedNormalScale_, center, animated);
    }
    if (statusChangedBlock) statusChangedBlock();
}

void ZUNUIImageScrollView::zoomToScale(double scale, CGPoint center, bool animated) {
    const float s = static_cast<float>(scale);
    const CGSize size = frame().size;
    const CGSize zoomed{size.width / s, size.height / s};
    zoomToRect(CGRectMake(center.x - zoomed.width / 2, center.y - zoomed.height / 2, zoomed.width, zoomed.height),
               animated);
}

void ZUNUIImageScrollView::setScrollWithGravityWhenExpanded(bool scroll) {
    ZUN_ASSERT_MAIN_THREAD();
    scrollWithGravityWhenExpanded_ = scroll;
    if (!scroll) {
        endMotionUpdate();
    } else if (status_ == StatusExpanded) {
        beginMotionUpdate();
    }
}

void ZUNUIImageScrollView::setSingleTapEanble(bool enabled) {
    singleTapEnabled_ = enabled;
    if (singleTap_) singleTap_->setEnabled(enabled);
}

void ZUNUIImageScrollView::setMaxImageZoomScale(double scale) {
    maxImageZoomScale_ = scale;
    if (image_) updateZoomLimits(imageView_->image());
}

void ZUNUIImageScrollView::prepareForReuse() {
    ZUN_ASSERT_MAIN_THREAD();
    endMotionUpdate();
    setMinimumZoomScale(1);
    setMaximumZoomScale(1);
    setZoomScale(1);
    setContentSize(CGSizeZero);
    setBounds(CGRectMake(0, 0, frame().size.width, frame().size.height));
    imageView_->setTransform(CGAffineTransformIdentity);
    imageView_->setBounds(CGRectZero);
    imageView_->setImage(nullptr);
    savedNormalScale_ = 1;
    image_ = nullptr;
    status_ = StatusNormal;
}

void ZUNUIImageScrollView::handleSingleTap(const std::shared_ptr<UIGestureRecognizer>& recognizer) {
    if (recognizer->state() != UIGestureRecognizerStateEnded) return;
    if (singleTapBlock) singleTapBlock();
}

void ZUNUIImageScrollView::handleDoubleTap(const std::shared_ptr<UIGestureRecognizer>& recognizer) {
    if (recognizer->state() != UIGestureRecognizerStateEnded) return;
    setStatus(status_ != StatusExpanded ? StatusExpanded : StatusNormal, recognizer->locationInView(imageView_), true);
    if (doubleTapBlock) doubleTapBlock();
}

void ZUNUIImageScrollView::handleLongPressGesture(const std::shared_ptr<UIGestureRecognizer>& recognizer) {
    if (longPressGestureBlock) {
        longPressGestureBlock(recognizer->state(), recognizer->locationInView(self<ZUNUIImageScrollView>()));
    }
}

void ZUNUIImageScrollView::setContentSize(CGSize size) {
    UIScrollView::setContentSize(CGSizeMake(std::round(size.width), std::round(size.height)));
}

void ZUNUIImageScrollView::layoutSubviews() {
    UIScrollView::layoutSubviews();
    const CGRect now = bounds();
    if (CGRectEqualToRect(now, laidOutBounds_)) return;
    const bool resized = !(now.size == laidOutBounds_.size);
    laidOutBounds_ = now;
    if (resized && image_) updateZoomLimits(imageView_->image());
    centerImageView();
    updateMotionScrollIndicator();
}

std::shared_ptr<UIView> ZUNUIImageScrollView::viewForZoomingInScrollView(UIScrollView&) {
    return imageView_;
}

void ZUNUIImageScrollView::scrollViewDidZoom(UIScrollView&) {
    centerImageView();
    if (isZooming()) {
        // A pinch leaves the expanded state; a later collapse returns to the pinched scale.
        if (status_ == StatusExpanded) endMotionUpdate();
        status_ = StatusNormal;
        savedNormalScale_ = zoomScale();
    }
}

void ZUNUIImageScrollView::scrollViewDidEndZooming(UIScrollView&, UIView*, double) {
    if (status_ == StatusExpanded && scrollWithGravityWhenExpanded_) beginMotionUpdate();
}

void ZUNUIImageScrollView::scrollViewDidScroll(UIScrollView&) {
    updateMotionScrollIndicator();
}

void ZUNUIImageScrollView::beginMotionUpdate() {
    ZUN_ASSERT_MAIN_THREAD();
    updateMotionScrollIndicator();
    motionScrollIndicator_.setHidden(false);
    imageScrollViewsWithMotion().add(std::dynamic_pointer_cast<ZUNTiltPanningView>(self<ZUNUIImageScrollView>()));
    if (motionManager_->isDeviceMotionActive() || !motionManager_->isDeviceMotionAvailable()) return;
    currenScrollingSpeed_ = 0;
    motionManager_->startDeviceMotionUpdates();
    updateMotionScrollIndicator();
}

void ZUNUIImageScrollView::endMotionUpdate() {
    ZUN_ASSERT_MAIN_THREAD();
    motionScrollIndicator_.setHidden(true);
    if (motionManager_ && motionManager_->isDeviceMotionActive()) motionManager_->stopDeviceMotionUpdates();
    currenScrollingSpeed_ = 0;
    imageScrollViewsWithMotion().remove(this);
}

void ZUNUIImageScrollView::tiltPanningFrame(CADisplayLink& link) {
    if (isDragging() || isZooming() || isDecelerating() || isTracking() || status_ != StatusExpanded) return;
    // Only a running manager's samples: an old one would keep a view without sensors moving.
    const auto motion = motionManager_->isDeviceMotionActive() ? motionManager_->deviceMotion() : nullptr;
    const double rotation = motion ? motion->rotationRate().y : 0;
    const CGPoint offset = contentOffset();
    const auto step = ZUNTiltPanNextStep(currenScrollingSpeed_, rotation, offset.x, link.duration(),
                                         bounds().size.width, contentSize().width);
    setContentOffset(CGPointMake(step.offsetX, offset.y));
    updateMotionScrollIndicator();
    currenScrollingSpeed_ = step.speed;
}

void ZUNUIImageScrollView::updateMotionScrollIndicator() {
    const double contentWidth = contentSize().width;
    if (contentWidth == 0) return;
    if (!motionScrollIndicator_.isInstalled()) motionScrollIndicator_.install(*layer());
    const CGRect visible = bounds();
    motionScrollIndicator_.layout(visible, visible.origin.x, visible.size.width, contentWidth);
}
