#include "General/Lists/Loading/ZUNPullToRefreshGIFProgressView.h"

#include <algorithm>
#include <cmath>

#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "General/Media/DQGIFImageView.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSBundle.h"
#include "Platform/Foundation/NSRunLoop.h"
#include "Platform/ImageIO/CGImageSource.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

std::optional<std::string> gifHeaderResourcePath(const std::string& name) {
    return NSBundle::mainBundle()->pathForResource(name, "gif");
}

template <typename View>
std::shared_ptr<View> gifHeaderChildView(bool hidden) {
    auto view = std::make_shared<View>(CGRectZero);
    view->setBackgroundColor(UIColor::clearColor());
    view->setContentMode(UIViewContentModeScaleAspectFit);
    view->setHidden(hidden);
    return view;
}

}  // namespace

ZUNPullToRefreshGIFProgressView::ZUNPullToRefreshGIFProgressView() : ZUNPullToRefreshGIFProgressView(CGRectZero) {}

ZUNPullToRefreshGIFProgressView::ZUNPullToRefreshGIFProgressView(CGRect frame) : ZUNPullToRefreshView(frame) {
    setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    ZUNPullToRefreshView::setState(Idle);
    layer()->setZPosition(-99);
    setUserInteractionEnabled(false);
    imageHeight_ = 100;

    progressImageView_ = gifHeaderChildView<UIImageView>(false);
    loadingImageView_ = gifHeaderChildView<DQGIFImageView>(true);
    transitionImageView_ = gifHeaderChildView<DQGIFImageView>(true);
    addSubview(progressImageView_);
    addSubview(loadingImageView_);
    addSubview(transitionImageView_);

    setProgressGIFPath(gifHeaderResourcePath("refresh_1"), gifHeaderResourcePath("refresh_3"),
                       gifHeaderResourcePath("refresh_2"));
    for (const auto& gif : {loadingImageView_, transitionImageView_}) {
        gif->setRunLoopMode(NSRunLoopCommonModes);
        gif->stopAnimating();
    }

    ConstraintBuilder::make(progressImageView_, [&](ConstraintMaker& make) {
        make.leading().trailing().top().equalTo(this);
        make.height().equalTo(100);
    });
    for (const auto& gif : {loadingImageView_, transitionImageView_})
        ConstraintBuilder::make(gif, [&](ConstraintMaker& make) { make.edges().equalTo(progressImageView_); });
}

ZUNPullToRefreshGIFProgressView::~ZUNPullToRefreshGIFProgressView() = default;

void ZUNPullToRefreshGIFProgressView::setProgressGIFPath(const std::optional<std::string>& progressPath,
                                                         const std::optional<std::string>& loadingPath,
                                                         const std::optional<std::string>& transitionPath) {
    setProgressGIFSource(progressPath ? CGImageSource::createWithFile(*progressPath) : nullptr);
    loadingImageView_->setGIFPath(loadingPath);
    if (transitionPath && !transitionPath->empty()) transitionImageView_->setGIFPath(transitionPath);
    setNeedsLayout();
}

void ZUNPullToRefreshGIFProgressView::setProgressGIFSource(std::shared_ptr<CGImageSource> source) {
    if (source != progressGIFSource_) progressGIFSource_ = std::move(source);
}

std::shared_ptr<UIImage> ZUNPullToRefreshGIFProgressView::imageForFrameProgress(double progress) const {
    if (!progressGIFSource_) return nullptr;
    const auto count = static_cast<long>(progressGIFSource_->count());
    if (count == 0) return nullptr;
    const double fraction = std::min(std::max(progress, 0.0), 1.0);
    long index = std::lround(static_cast<float>(fraction * static_cast<double>(count)));
    index = std::clamp(index, 0L, count - 1);
    CGImageRef image = progressGIFSource_->createImageAtIndex(static_cast<std::size_t>(index));
    return image ? UIImage::imageWithCGImage(image) : nullptr;
}

void ZUNPullToRefreshGIFProgressView::showProgressViewWithProgress(double progress) {
    const double fraction = std::min(std::max(progress, 0.0), 1.0);
    if (fraction != progress_) {
        progressImageView_->setImage(imageForFrameProgress(fraction));
        progress_ = fraction;
    }
    loadingImageView_->setHidden(true);
    transitionImageView_->setHidden(true);
    progressImageView_->setHidden(false);
    loadingImageView_->stopAnimating();
    transitionImageView_->stopAnimating();
}

void ZUNPullToRefreshGIFProgressView::showLoadingView() {
    loadingImageView_->stopAnimating();
    transitionImageView_->stopAnimating();
    loadingImageView_->setHidden(true);
    transitionImageView_->setHidden(false);
    progressImageView_->setHidden(true);
    transitionImageView_->setAnimationRepeatCount(1);
    std::weak_ptr<ZUNPullToRefreshGIFProgressView> weak = self<ZUNPullToRefreshGIFProgressView>();
    transitionImageView_->startAnimatingWithCompleteBlock([weak](bool) {
        auto header = weak.lock();
        if (!header) return;
        header->transitionImageView_->setHidden(true);
        header->loadingImageView_->setHidden(false);
        header->loadingImageView_->setAnimationRepeatCount(0);
        header->loadingImageView_->startAnimating();
    });
}

void ZUNPullToRefreshGIFProgressView::setScrollView(const std::shared_ptr<UIScrollView>& scrollView) {
    stopObserving();
    ZUNPullToRefreshView::setScrollView(scrollView);
    if (!scrollView) return;
    originalContentTopInset_ = scrollView->contentInset().top;

    std::weak_ptr<ZUNPullToRefreshGIFProgressView> weak = self<ZUNPullToRefreshGIFProgressView>();
    std::weak_ptr<const void> owner = weak;
    observations_.push_back(scrollView->addObserver(owner, "contentOffset", NSKeyValueObservingOptionNew,
                                                    [weak](const PlatformObservedChange& change) {
                                                        auto header = weak.lock();
                                                        auto scroll = header ? header->scrollView() : nullptr;
                                                        const auto* offset = change.newAs<CGPoint>();
                                                        if (scroll && offset && header->enabled())
                                                            header->scrollViewDidScroll(*scroll, *offset);
                                                    }));
    for (const char* key : {"contentSize", "frame"}) {
        observations_.push_back(
            scrollView->addObserver(owner, key, NSKeyValueObservingOptionNew, [weak](const PlatformObservedChange&) {
                auto header = weak.lock();
                if (header && header->enabled()) header->setNeedsLayout();
            }));
    }
    observations_.push_back(scrollView->addObserver(owner, "contentInset",
                                                    NSKeyValueObservingOptionNew | NSKeyValueObservingOptionOld,
                                                    [weak](const PlatformObservedChange& change) {
                                                        auto header = weak.lock();
                                                        const auto* oldInset = change.oldAs<UIEdgeInsets>();
                                                        const auto* newInset = change.newAs<UIEdgeInsets>();
                                                        if (header && header->enabled() && oldInset && newInset)
                                                            header->scrollViewContentInsetChanged(*oldInset, *newInset);
                                                    }));

    setFrame(CGRectMake(0, -kHeight, scrollView->frame().size.width, kHeight));
    scrollView->addSubview(self<UIView>());
}

void ZUNPullToRefreshGIFProgressView::stopObserving() {
    if (auto scroll = scrollView())
        for (const auto& observation : observations_) scroll->removeObserver(observation);
    observations_.clear();
}

void ZUNPullToRefreshGIFProgressView::willMoveToSuperview(UIView* newSuperview) {
    ZUNPullToRefreshView::willMoveToSuperview(newSuperview);
    if (!newSuperview && scrollView()) stopObserving();
}

void ZUNPullToRefreshGIFProgressView::scrollViewContentInsetChanged(UIEdgeInsets oldInset, UIEdgeInsets newInset) {
    if (changingContentInset_) return;
    if (oldInset.top != newInset.top) originalContentTopInset_ = newInset.top;
}

void ZUNPullToRefreshGIFProgressView::updateFrame(CGPoint offset) {
    const double pull = -offset.y - originalContentTopInset_;
    CGRect frame = this->frame();
    frame.origin.y = pull > imageHeight_ ? -imageHeight_ : offset.y + originalContentTopInset_;
    setFrame(frame);
}

void ZUNPullToRefreshGIFProgressView::scrollViewDidScroll(UIScrollView& scrollView, CGPoint offset) {
    const double y = offset.y;
    const double pull = -y - originalContentTopInset_;
    updateFrame(offset);
    if (state() == Refreshing) return;
    showProgressViewWithProgress(pull / imageHeight_);
    if (!scrollView.isDragging() && state() == Triggered) {
        setState(Refreshing);
        return;
    }
    const double triggerLine = -kHeight - originalContentTopInset_;
    if (y < triggerLine && scrollView.isDragging() && state() == Idle) {
        setState(Triggered);
        return;
    }
    if (y >= triggerLine && state() != Idle) setState(Idle);
}

void ZUNPullToRefreshGIFProgressView::setState(unsigned state) {
    const unsigned previous = this->state();
    if (state == previous) return;
    ZUNPullToRefreshView::setState(state);
    setNeedsLayout();
    layoutIfNeeded();
    auto scroll = scrollView();
    if (state == Refreshing) {
        if (scroll) setScrollViewContentInset(*scroll, originalContentTopInset_ + bounds().size.height);
        showLoadingView();
        if (previous == Triggered) runPullToRefreshActionHandler();
    } else if (state == Idle) {
        if (scroll) setScrollViewContentInset(*scroll, originalContentTopInset_);
    }
}

void ZUNPullToRefreshGIFProgressView::setScrollViewContentInset(UIScrollView& scrollView, double top) {
    // The other edges as the load-more footer's base has them: the bottom the
    // scroll view shows may hold the footer's reserved space, which the footer
    // would otherwise take into its base and add again.
    UIEdgeInsets inset = zun_infiniteScrollingOriginalContentInset(scrollView);
    inset.top = top;
    changingContentInset_ = true;
    std::weak_ptr<UIScrollView> weakScroll = scrollView.self<UIScrollView>();
    UIView::animateWithDuration(0.25, 0,
                                UIViewAnimationOptionAllowUserInteraction | UIViewAnimationOptionBeginFromCurrentState |
                                    UIViewAnimationOptionCurveEaseOut,
                                bindWeak(weakScroll, &UIScrollView::setContentInset, inset), nullptr);
    changingContentInset_ = false;
}

void ZUNPullToRefreshGIFProgressView::setEnabled(bool enabled) {
    ZUNPullToRefreshView::setEnabled(enabled);
    setHidden(!enabled);
    if (enabled) {
        setNeedsLayout();
        setNeedsDisplay();
    }
}
