#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"

#include <algorithm>

#include "General/Controls/UIControl+ZUNTransitionToNormalStateBehavior.h"
#include "General/Lists/Loading/ZUNReachabilityText.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/CATransition.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Support/Layout/PixelFrames.h"

namespace {

// The associated-object key of the footer on its scroll view.
const char kInfiniteScrollingViewKey[] = "UIScrollViewInfiniteScrollingView";

double infiniteScrollingFooterHeight() {
    return ZUNStyleSheet::currentStyleSheet()->infiniteScrollingViewHeight();
}

std::shared_ptr<ZUNInfiniteScrollingView> existingInfiniteScrollingView(const UIScrollView& scrollView) {
    const std::any stored = scrollView.associatedObject(kInfiniteScrollingViewKey);
    const auto* footer = std::any_cast<std::shared_ptr<ZUNInfiniteScrollingView>>(&stored);
    return footer ? *footer : nullptr;
}

constexpr double kInfiniteScrollingGroupSpacing = 10;

// A logo followed by the given views; the footer lays the row out.
std::shared_ptr<UIView> makeInfiniteScrollingGroup(const std::vector<std::shared_ptr<UIView>>& views) {
    auto group = std::make_shared<UIView>();
    group->addSubview(std::make_shared<UIImageView>(UIImage::imageNamed("app_avatar_lite")));
    for (const auto& view : views) group->addSubview(view);
    return group;
}

// The group centred in `bounds`: its views in a row at their intrinsic
// widths, all as tall as the tallest.
void layoutInfiniteScrollingGroup(UIView& group, CGSize bounds, CGFloat scale) {
    const auto& views = group.subviews();
    std::vector<CGFloat> widths;
    widths.reserve(views.size());
    CGFloat width = 0, height = 0;
    for (const auto& view : views) {
        const CGSize size = intrinsicSizeOrZero(*view);
        if (!widths.empty()) width += kInfiniteScrollingGroupSpacing;
        widths.push_back(size.width);
        width += size.width;
        height = std::max(height, size.height);
    }
    const CGFloat x = bounds.width / 2 - width / 2, y = bounds.height / 2 - height / 2;
    group.setFrame(pixelAlignedFrame(x, y, CGSizeMake(width, height), scale));
    const CGPoint origin = CGPointMake(pixelAlignedEdge(x, scale), pixelAlignedEdge(y, scale));
    CGFloat left = x;
    for (std::size_t i = 0; i < views.size(); ++i) {
        if (i > 0) left += kInfiniteScrollingGroupSpacing;
        views[i]->setFrame(pixelAlignedFrame(left, y, CGSizeMake(widths[i], height), scale, origin));
        left += widths[i];
    }
}

}  // namespace

ZUNInfiniteScrollingView::ZUNInfiniteScrollingView() : ZUNInfiniteScrollingView(CGRectZero) {}

ZUNInfiniteScrollingView::ZUNInfiniteScrollingView(CGRect frame) : UIView(frame) {
    setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    state_ = Normal;
    createComponents();
    setEnabled(true);
    targetOffsetToLoadMore_ = -1;
    atTop_ = false;
    multiplier_ = 3;
    layer()->setZPosition(-100);
    activityIndicatorView_->stopAnimating();
    noMoreDataIndicatorView_->setHidden(true);
    failureIndicatorView_->setHidden(true);
}

ZUNInfiniteScrollingView::~ZUNInfiniteScrollingView() = default;

void ZUNInfiniteScrollingView::createComponents() {
    auto css = ZUNStyleSheet::currentStyleSheet();

    activityIndicatorView_ = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::Gray);
    activityIndicatorView_->setHidesWhenStopped(true);
    addSubview(activityIndicatorView_);

    auto endLabel = std::make_shared<UILabel>();
    endLabel->setText("没有更多了");
    endLabel->setFont(css->fontOfH6());
    endLabel->setTextColor(css->colorOfLessDarkText());
    noMoreDataIndicatorView_ = makeInfiniteScrollingGroup({endLabel});
    addSubview(noMoreDataIndicatorView_);

    failureLabel_ = std::make_shared<UILabel>();
    failureLabel_->setFont(css->fontOfH6());
    failureLabel_->setTextColor(css->colorOfLessDarkText());
    failureButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    failureButton_->setTitle("重试", UIControlStateNormal);
    failureButton_->titleLabel()->setFont(css->fontOfBoldH6());
    failureButton_->setTitleColor(css->colorOfDarkText(), UIControlStateNormal);
    failureButton_->setTitleColor(css->colorOfDarkerText(), UIControlStateHighlighted);
    failureButton_->setTitleColor(css->colorOfLessDarkText(), UIControlStateDisabled);
    failureButton_->setImage(UIImage::imageNamed("btn_republish"), UIControlStateNormal);
    failureButton_->setImage(UIImage::imageNamed("btn_republish_pressed"), UIControlStateHighlighted);
    failureButton_->setTitleEdgeInsets(UIEdgeInsetsMake(0, 3, 0, -3));
    failureButton_->setContentEdgeInsets(UIEdgeInsetsMake(0, 0, 0, 3));
    zun_addTransitionToNormalStateBehavior(failureButton_);
    failureIndicatorView_ = makeInfiniteScrollingGroup({failureLabel_, failureButton_});
    addSubview(failureIndicatorView_);
}

void ZUNInfiniteScrollingView::layoutSubviews() {
    UIView::layoutSubviews();
    const CGFloat scale = UIScreen::mainScreen()->scale();
    const CGSize size = bounds().size;
    CGSize spinner = activityIndicatorView_->intrinsicContentSize();
    if (spinner.width < 0) spinner.width = activityIndicatorView_->bounds().size.width;
    if (spinner.height < 0) spinner.height = activityIndicatorView_->bounds().size.height;
    activityIndicatorView_->setFrame(
        pixelAlignedFrame(size.width / 2 - spinner.width / 2, size.height / 2 - spinner.height / 2, spinner, scale));
    layoutInfiniteScrollingGroup(*noMoreDataIndicatorView_, size, scale);
    layoutInfiniteScrollingGroup(*failureIndicatorView_, size, scale);
}

void ZUNInfiniteScrollingView::attachFailureButtonAction() {
    if (failureButtonAttached_) return;
    failureButtonAttached_ = true;
    std::weak_ptr<ZUNInfiniteScrollingView> weak = self<ZUNInfiniteScrollingView>();
    failureButton_->addTarget(nullptr, bindWeak(weak, &ZUNInfiniteScrollingView::onFailureButton),
                              UIControlEventTouchUpInside);
}

void ZUNInfiniteScrollingView::onFailureButton() {
    setUserInteractionEnabled(false);
    std::weak_ptr<ZUNInfiniteScrollingView> weak = self<ZUNInfiniteScrollingView>();
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, static_cast<int64_t>(0.4 * NSEC_PER_SEC)),
                   dispatch_get_main_queue(), [weak] {
                       auto footer = weak.lock();
                       if (!footer) return;
                       footer->setUserInteractionEnabled(true);
                       footer->retry();
                   });
}

std::shared_ptr<UIView> ZUNInfiniteScrollingView::hitTest(CGPoint point, const std::shared_ptr<UIEvent>& event) {
    if (state_ == Failed && !isHidden() && isUserInteractionEnabled() && pointInside(point, event))
        return failureButton_;
    return UIView::hitTest(point, event);
}

void ZUNInfiniteScrollingView::setScrollView(const std::shared_ptr<UIScrollView>& scrollView) {
    ZUN_ASSERT_MAIN_THREAD();
    stopObserving();
    scrollView_ = scrollView;
    if (!scrollView) return;
    attachFailureButtonAction();
    originalContentInset_ = scrollView->contentInset();
    canAutomaticallyLoadingMore_ = true;
    scrollView->addSubview(self<UIView>());
    placeFrame(*scrollView);

    std::weak_ptr<ZUNInfiniteScrollingView> weak = self<ZUNInfiniteScrollingView>();
    std::weak_ptr<const void> owner = weak;
    const auto options = NSKeyValueObservingOptionNew | NSKeyValueObservingOptionOld;
    // The offset is told at every frame of a scroll; only its new value is read.
    offsetObservation_ = scrollView->addObserver(owner, "contentOffset", NSKeyValueObservingOptionNew,
                                                 [weak](const PlatformObservedChange& change) {
                                                     auto footer = weak.lock();
                                                     auto scroll = footer ? footer->scrollView() : nullptr;
                                                     const auto* offset = change.newAs<CGPoint>();
                                                     if (scroll && offset)
                                                         footer->scrollViewDidScroll(*scroll, *offset);
                                                 });
    sizeObservation_ =
        scrollView->addObserver(owner, "contentSize", options, [weak](const PlatformObservedChange& change) {
            auto footer = weak.lock();
            auto scroll = footer ? footer->scrollView() : nullptr;
            const auto* oldSize = change.oldAs<CGSize>();
            const auto* newSize = change.newAs<CGSize>();
            if (scroll && oldSize && newSize) footer->scrollViewContentSizeChanged(*scroll, *oldSize, *newSize);
        });
    insetObservation_ =
        scrollView->addObserver(owner, "contentInset", options, [weak](const PlatformObservedChange& change) {
            auto footer = weak.lock();
            auto scroll = footer ? footer->scrollView() : nullptr;
            const auto* oldInset = change.oldAs<UIEdgeInsets>();
            const auto* newInset = change.newAs<UIEdgeInsets>();
            if (scroll && oldInset && newInset) footer->scrollViewContentInsetChanged(*scroll, *oldInset, *newInset);
        });
    observing_ = true;
    recomputeTargetOffset(*scrollView);
}

void ZUNInfiniteScrollingView::willMoveToSuperview(UIView* newSuperview) {
    UIView::willMoveToSuperview(newSuperview);
    if (!newSuperview && superview() && scrollView()) stopObserving();
}

void ZUNInfiniteScrollingView::stopObserving() {
    if (!observing_) return;
    observing_ = false;
    if (auto scroll = scrollView()) {
        scroll->removeObserver(offsetObservation_);
        scroll->removeObserver(sizeObservation_);
        scroll->removeObserver(insetObservation_);
    }
    offsetObservation_ = sizeObservation_ = insetObservation_ = PlatformObservation{};
}

void ZUNInfiniteScrollingView::placeFrame(UIScrollView& scrollView) {
    const double height = infiniteScrollingFooterHeight();
    const double width = scrollView.bounds().size.width;
    if (atTop_)
        setFrame(CGRectMake(0, -height, width, height));
    else
        setFrame(CGRectMake(0, scrollView.contentSize().height, width, height));
}

void ZUNInfiniteScrollingView::recomputeTargetOffset(UIScrollView& scrollView) {
    if (!isAutomatic()) return;
    const double screenHeight = UIScreen::mainScreen()->bounds().size.height;
    if (atTop_) {
        targetOffsetToLoadMore_ = screenHeight * automaticLoadMoreScreenRatio_;
    } else {
        const double target = scrollView.contentSize().height - screenHeight * automaticLoadMoreScreenRatio_ -
                              scrollView.frame().size.height;
        targetOffsetToLoadMore_ = std::max(target, -scrollView.contentInset().top);
    }
}

void ZUNInfiniteScrollingView::setEstimatedScreenHeightMutiplierPerBatch(double multiplier) {
    ZUN_ASSERT_MAIN_THREAD();
    multiplier_ = multiplier;
    automaticLoadMoreScreenRatio_ = std::max(multiplier / 3, 0.3);
    if (auto scroll = scrollView()) recomputeTargetOffset(*scroll);
}

void ZUNInfiniteScrollingView::scrollViewDidScroll(UIScrollView& scrollView, CGPoint offset) {
    if (!enabled_ || (state_ != Normal && state_ != Triggered)) return;
    const double y = offset.y;
    const UIEdgeInsets& base = originalContentInset_;
    const double contentHeight = scrollView.contentSize().height;
    const double boundsHeight = scrollView.bounds().size.height;
    const double height = infiniteScrollingFooterHeight();

    const bool automatic = isAutomatic() && scrollView.isDragging() && canAutomaticallyLoadingMore_ &&
                           (atTop_ ? y < targetOffsetToLoadMore_ : y > targetOffsetToLoadMore_);
    const bool flungPast =
        scrollView.isDecelerating() &&
        (atTop_ ? y <= -(height + base.top) : y >= std::max(contentHeight + base.bottom + height - boundsHeight, 0.0));
    const bool inView = atTop_ ? y <= -base.top : y > std::max(contentHeight + base.bottom - boundsHeight, 0.0);

    if (automatic) {
        canAutomaticallyLoadingMore_ = false;
        setState(Loading);
    } else if (flungPast) {
        setState(Loading);
    } else if (inView) {
        setState(Triggered);
    } else {
        setState(Normal);
    }
}

void ZUNInfiniteScrollingView::scrollViewContentSizeChanged(UIScrollView& scrollView, CGSize oldSize, CGSize newSize) {
    placeFrame(scrollView);
    if (enabled_ && newSize.height != oldSize.height) canAutomaticallyLoadingMore_ = true;
    if (enabled_) recomputeTargetOffset(scrollView);
}

void ZUNInfiniteScrollingView::scrollViewContentInsetChanged(UIScrollView& scrollView, UIEdgeInsets oldInset,
                                                             UIEdgeInsets newInset) {
    if (changingContentInset_) return;
    const UIEdgeInsets previousBase = originalContentInset_;
    originalContentInset_ = newInset;
    const UIEdgeInsets applied = UIEdgeInsetsMake(oldInset.top + (newInset.top - previousBase.top),
                                                  oldInset.left + (newInset.left - previousBase.left),
                                                  oldInset.bottom + (newInset.bottom - previousBase.bottom),
                                                  oldInset.right + (newInset.right - previousBase.right));
    setContentInset(scrollView, applied);
}

void ZUNInfiniteScrollingView::setContentInset(UIScrollView& scrollView, UIEdgeInsets inset) {
    const bool wasChanging = changingContentInset_;
    changingContentInset_ = true;
    scrollView.setContentInset(inset);
    changingContentInset_ = wasChanging;
}

void ZUNInfiniteScrollingView::reserveSpace() {
    auto scroll = scrollView();
    if (!scroll) return;
    const CGPoint offset = scroll->contentOffset();
    UIEdgeInsets inset = scroll->contentInset();
    if (atTop_)
        inset.top = originalContentInset_.top + infiniteScrollingFooterHeight();
    else
        inset.bottom = originalContentInset_.bottom + infiniteScrollingFooterHeight();
    setContentInset(*scroll, inset);
    // Only an offset that moved is put back: setting it stops a running fling.
    if (scroll->contentOffset() != offset) scroll->setContentOffset(offset);
}

void ZUNInfiniteScrollingView::restoreSpace() {
    auto scroll = scrollView();
    if (!scroll) return;
    UIEdgeInsets inset = scroll->contentInset();
    if (atTop_)
        inset.top = originalContentInset_.top;
    else
        inset.bottom = originalContentInset_.bottom;
    setContentInset(*scroll, inset);
}

void ZUNInfiniteScrollingView::setState(unsigned state) {
    ZUN_ASSERT_MAIN_THREAD();
    if (state == state_) return;
    state_ = state;
    updateLook(true);
    if (state == Loading && handler_ && enabled_) {
        auto handler = handler_;
        handler();
    }
}

void ZUNInfiniteScrollingView::updateLook(bool fade) {
    bool fades = false;
    switch (state_) {
        case Normal:
            if (atTop_) restoreSpace();
            showNothing();
            fades = true;
            break;
        case Triggered:
            if (hideInfiniteScrollingView_)
                showNothing();
            else
                showSpinner();
            break;
        case Loading:
            if (hideInfiniteScrollingView_) {
                restoreSpace();
                showNothing();
            } else {
                reserveSpace();
                showSpinner();
            }
            break;
        case NoMoreData:
            if (hideInfiniteScrollingView_) {
                restoreSpace();
                showNothing();
            } else {
                reserveSpace();
                showGroup(noMoreDataIndicatorView_);
                fades = true;
            }
            break;
        case Failed:
            reserveSpace();
            showGroup(failureIndicatorView_);
            fades = true;
            break;
        default:
            break;
    }
    if (fade && fades) {
        auto transition = std::make_shared<CATransition>();
        transition->type = kCATransitionFade;
        transition->duration = 0.25;
        layer()->addAnimation(transition, kCATransition);
    }
}

void ZUNInfiniteScrollingView::showSpinner() {
    activityIndicatorView_->startAnimating();
    noMoreDataIndicatorView_->setHidden(true);
    failureIndicatorView_->setHidden(true);
}

void ZUNInfiniteScrollingView::showGroup(const std::shared_ptr<UIView>& group) {
    activityIndicatorView_->stopAnimating();
    noMoreDataIndicatorView_->setHidden(group != noMoreDataIndicatorView_);
    failureIndicatorView_->setHidden(group != failureIndicatorView_);
}

void ZUNInfiniteScrollingView::showNothing() {
    activityIndicatorView_->stopAnimating();
    noMoreDataIndicatorView_->setHidden(true);
    failureIndicatorView_->setHidden(true);
}

void ZUNInfiniteScrollingView::setEnabled(bool enabled) {
    ZUN_ASSERT_MAIN_THREAD();
    if (enabled == enabled_) return;
    enabled_ = enabled;
    setHidden(!enabled);
    if (!enabled) {
        restoreSpace();
        return;
    }
    canAutomaticallyLoadingMore_ = true;
    if (auto scroll = scrollView()) recomputeTargetOffset(*scroll);
    updateLook(false);
}

void ZUNInfiniteScrollingView::setTextForFailure(const std::optional<std::string>& text) {
    ZUN_ASSERT_MAIN_THREAD();
    failureLabel_->setText(text);
    setNeedsLayout();
}

void ZUNInfiniteScrollingView::retry() {
    ZUN_ASSERT_MAIN_THREAD();
    setState(Loading);
}

std::shared_ptr<ZUNInfiniteScrollingView> infiniteScrollingView(UIScrollView& scrollView) {
    if (auto existing = existingInfiniteScrollingView(scrollView)) return existing;
    auto footer = std::make_shared<ZUNInfiniteScrollingView>(CGRectZero);
    scrollView.setAssociatedObject(kInfiniteScrollingViewKey, footer);
    footer->setScrollView(scrollView.self<UIScrollView>());
    return footer;
}

void zun_addInfiniteScrollingHandler(UIScrollView& scrollView, std::function<void()> handler, bool atTop) {
    auto footer = infiniteScrollingView(scrollView);
    footer->setInfiniteScrollingHandler(std::move(handler));
    footer->setAtTop(atTop);
    footer->setState(ZUNInfiniteScrollingView::Normal);
}

bool zun_infiniteScrollingEnabled(UIScrollView& scrollView) {
    return infiniteScrollingView(scrollView)->enabled();
}

void setZun_infiniteScrollingEnabled(UIScrollView& scrollView, bool enabled) {
    infiniteScrollingView(scrollView)->setEnabled(enabled);
}

unsigned zun_infiniteScrollingState(UIScrollView& scrollView) {
    return infiniteScrollingView(scrollView)->state();
}

double zun_hideInfiniteScrollingView(UIScrollView& scrollView) {
    return infiniteScrollingView(scrollView)->hideInfiniteScrollingView() ? 1 : 0;
}

void setZun_hideInfiniteScrollingView(UIScrollView& scrollView, double hide) {
    infiniteScrollingView(scrollView)->setHideInfiniteScrollingView(hide != 0);
}

double zun_estimatedScreenHeightMutiplierPerBatch(UIScrollView& scrollView) {
    return infiniteScrollingView(scrollView)->estimatedScreenHeightMutiplierPerBatch();
}

void setZun_estimatedScreenHeightMutiplierPerBatch(UIScrollView& scrollView, double multiplier) {
    infiniteScrollingView(scrollView)->setEstimatedScreenHeightMutiplierPerBatch(multiplier);
}

UIEdgeInsets zun_infiniteScrollingOriginalContentInset(const UIScrollView& scrollView) {
    if (auto footer = existingInfiniteScrollingView(scrollView)) return footer->originalContentInset();
    return scrollView.contentInset();
}

void zun_infiniteScrollingSetNormal(UIScrollView& scrollView) {
    infiniteScrollingView(scrollView)->setState(ZUNInfiniteScrollingView::Normal);
}

void zun_infiniteScrollingReachEnd(UIScrollView& scrollView) {
    infiniteScrollingView(scrollView)->setState(ZUNInfiniteScrollingView::NoMoreData);
}

void zun_infiniteScrollingFailWithText(UIScrollView& scrollView, const std::optional<std::string>& text) {
    auto footer = infiniteScrollingView(scrollView);
    footer->setTextForFailure(text ? *text : zun_reachabilityFailureText());
    footer->setState(ZUNInfiniteScrollingView::Failed);
}

void zun_triggerInfiniteScrolling(UIScrollView& scrollView) {
    infiniteScrollingView(scrollView)->setState(ZUNInfiniteScrollingView::Loading);
}
