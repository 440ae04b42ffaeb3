#include "General/Lists/Loading/ZUNPullToRefreshImageProgressView.h"

#include <algorithm>
#include <limits>

#include "General/Lists/Loading/ZUNRingLoadingView.h"
#include "General/Media/ZUNImageProgressView.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/CATransition.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNPullToRefreshImageProgressView::ZUNPullToRefreshImageProgressView()
    : ZUNPullToRefreshImageProgressView(CGRectZero) {}

ZUNPullToRefreshImageProgressView::ZUNPullToRefreshImageProgressView(CGRect frame) : ZUNPullToRefreshView(frame) {
    createComponents();
}

ZUNPullToRefreshImageProgressView::~ZUNPullToRefreshImageProgressView() = default;

void ZUNPullToRefreshImageProgressView::createComponents() {
    imageProgressWidth = 39;
    imageProgressHeight = 28;
    imageProgressTopMargin = (44 - imageProgressHeight) * 0.5 + 20;
    ringLoadingWH = 20;
    ringLoadingCircleWidth = 2;
    ringLoadingCircleColor = UIColor::whiteColor();
    ringLoadingColorPercent = 0.125;
    loadingThreshold = 80;

    progressView_ = std::make_shared<ZUNImageProgressView>(
        CGRectMake(0, 0, 39, 28), UIImage::imageNamed("app_avatar_lite"), UIImage::imageNamed("app_avatar_lite_color"));
    progressView_->setDirection(1);
    progressView_->setHidden(true);
    addSubview(progressView_);
    ConstraintBuilder::make(progressView_, [&](ConstraintMaker& make) { make.edges().equalTo(this); });

    ringLoadingView_ = std::make_shared<ZUNRingLoadingView>(CGRectMake(0, 0, ringLoadingWH, ringLoadingWH));
    ringLoadingView_->startAnimation();
    ringLoadingView_->setHidden(true);
    ringLoadingView_->setCircleWidth(ringLoadingCircleWidth);
    ringLoadingView_->setCircleColor(ringLoadingCircleColor);
    ringLoadingView_->setColorPercent(ringLoadingColorPercent);
    ringLoadingView_->setIndicatorColor(ZUNStyleSheet::currentStyleSheet()->colorOfRedTint());
    addSubview(ringLoadingView_);
    ConstraintBuilder::make(ringLoadingView_, [&](ConstraintMaker& make) {
        make.center().equalTo(progressView_);
        make.size().equalTo(CGSizeMake(ringLoadingWH, ringLoadingWH));
    });

    layer()->setZPosition(std::numeric_limits<float>::max());
    setState(Idle);
}

void ZUNPullToRefreshImageProgressView::setScrollView(const std::shared_ptr<UIScrollView>& scrollView) {
    if (auto old = this->scrollView(); old && offsetObservation_) old->removeObserver(offsetObservation_);
    offsetObservation_ = PlatformObservation{};
    ZUNPullToRefreshView::setScrollView(scrollView);
    if (!scrollView) return;
    std::weak_ptr<ZUNPullToRefreshImageProgressView> weak = self<ZUNPullToRefreshImageProgressView>();
    offsetObservation_ = scrollView->addObserver(std::weak_ptr<const void>(weak), "contentOffset",
                                                 NSKeyValueObservingOptionNew, [weak](const PlatformObservedChange&) {
                                                     auto header = weak.lock();
                                                     auto scroll = header ? header->scrollView() : nullptr;
                                                     if (scroll && header->enabled())
                                                         header->scrollViewDidScroll(*scroll);
                                                 });
    scrollView->addSubview(self<UIView>());
    updatePosition();
}

void ZUNPullToRefreshImageProgressView::willMoveToSuperview(UIView* newSuperview) {
    ZUNPullToRefreshView::willMoveToSuperview(newSuperview);
    if (!newSuperview && offsetObservation_) {
        if (auto scroll = scrollView()) scroll->removeObserver(offsetObservation_);
        offsetObservation_ = PlatformObservation{};
    }
}

void ZUNPullToRefreshImageProgressView::updatePosition() {
    auto scroll = scrollView();
    if (!scroll) return;
    const CGRect b = scroll->bounds();
    setFrame(CGRectMake(CGRectGetMidX(b) - imageProgressWidth * 0.5, CGRectGetMinY(b) + imageProgressTopMargin,
                        imageProgressWidth, imageProgressHeight));
}

void ZUNPullToRefreshImageProgressView::scrollViewDidScroll(UIScrollView& scrollView) {
    updatePosition();
    if (state() == Refreshing) return;
    const double pull = scrollView.minimumContentOffset().y - scrollView.contentOffset().y;
    const bool dragging = scrollView.isTracking() && scrollView.isDragging();
    progressView_->setProgress(std::max(std::min(pull / loadingThreshold, 1.0), 0.0));
    progressView_->setHidden(pull <= 0 || !dragging);
    if (!dragging && state() == Triggered)
        setState(Refreshing);
    else if (pull >= loadingThreshold && dragging && state() == Idle)
        setState(Triggered);
    else if (pull <= 0 && state() != Idle)
        setState(Idle);
}

void ZUNPullToRefreshImageProgressView::setState(unsigned state) {
    const unsigned previous = this->state();
    if (state == previous) return;
    ZUNPullToRefreshView::setState(state);
    switch (state) {
        case Triggered:
            progressView_->setHidden(false);
            ringLoadingView_->stopAnimation();
            ringLoadingView_->setHidden(true);
            break;
        case Refreshing:
            progressView_->setHidden(true);
            ringLoadingView_->startAnimation();
            ringLoadingView_->setHidden(false);
            break;
        case Idle: {
            ringLoadingView_->stopAnimation();
            ringLoadingView_->setHidden(true);
            progressView_->setHidden(true);
            auto fade = std::make_shared<CATransition>();
            fade->type = kCATransitionFade;
            fade->duration = 0.45;
            ringLoadingView_->layer()->addAnimation(fade, kCATransition);
            break;
        }
        default:
            break;
    }
    if (state == Refreshing && previous == Triggered) runPullToRefreshActionHandler();
}
