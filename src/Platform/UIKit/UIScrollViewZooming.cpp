#include <algorithm>

#include "Platform/CoreGraphics/CGAffineTransform.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/UIKit/UIScrollView.h"

namespace {
constexpr double kScrollViewZoomAnimationDuration = 0.3;
}

void UIScrollView::applyZoom(double scale, CGPoint anchor, CGPoint anchorInBounds) {
    scale = std::max(minimumZoomScale_, std::min(maximumZoomScale_, scale));
    auto delegate = this->delegate();
    auto view = delegate ? delegate->viewForZoomingInScrollView(*this) : nullptr;
    zoomScale_ = scale;
    if (!view) return;
    view->setTransform(CGAffineTransformMakeScale(scale, scale));
    CGRect frame = view->frame();
    frame.origin = CGPointZero;
    view->setFrame(frame);
    setContentSize(frame.size);
    CGPoint offset{anchor.x * scale - anchorInBounds.x, anchor.y * scale - anchorInBounds.y};
    setContentOffset(clampedContentOffset(offset));
    if (delegate) delegate->scrollViewDidZoom(*this);
}

void UIScrollView::setZoomScale(double scale) {
    setZoomScale(scale, false);
}

void UIScrollView::setZoomScale(double scale, bool animated) {
    auto delegate = this->delegate();
    auto view = delegate ? delegate->viewForZoomingInScrollView(*this) : nullptr;
    CGRect visible = bounds();
    CGPoint middle{visible.size.width / 2, visible.size.height / 2};
    CGPoint anchor{0, 0};
    if (view && zoomScale_ > 0) {
        CGRect frame = view->frame();
        anchor = CGPointMake((visible.origin.x + middle.x - frame.origin.x) / zoomScale_,
                             (visible.origin.y + middle.y - frame.origin.y) / zoomScale_);
    }
    zoomToRect(CGRectMake(anchor.x, anchor.y, 0, 0), animated, scale);
}

void UIScrollView::zoomToRect(CGRect rect, bool animated) {
    CGSize size = bounds().size;
    double scale = zoomScale_;
    if (rect.size.width > 0 && rect.size.height > 0) {
        scale = std::min(size.width / rect.size.width, size.height / rect.size.height);
    }
    zoomToRect(rect, animated, scale);
}

void UIScrollView::zoomToRect(CGRect rect, bool animated, double scale) {
    CGSize size = bounds().size;
    CGPoint centre{rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2};
    applyZoom(scale, centre, CGPointMake(size.width / 2, size.height / 2));
    if (!animated) return;
    std::weak_ptr<UIScrollView> weakSelf = self<UIScrollView>();
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, int64_t(kScrollViewZoomAnimationDuration * 1e9)),
                   dispatch_get_main_queue(), [weakSelf] {
                       auto strongSelf = weakSelf.lock();
                       if (!strongSelf) return;
                       auto delegate = strongSelf->delegate();
                       if (!delegate) return;
                       auto view = delegate->viewForZoomingInScrollView(*strongSelf);
                       delegate->scrollViewDidEndZooming(*strongSelf, view.get(), strongSelf->zoomScale_);
                   });
}

void UIScrollView::platformBeginPinch() {
    zooming_ = true;
    auto delegate = this->delegate();
    if (!delegate) return;
    auto view = delegate->viewForZoomingInScrollView(*this);
    delegate->scrollViewWillBeginZooming(*this, view.get());
}

void UIScrollView::platformPinchTo(double scale, CGPoint anchor) {
    auto delegate = this->delegate();
    auto view = delegate ? delegate->viewForZoomingInScrollView(*this) : nullptr;
    CGPoint onScreen{0, 0};
    if (view) {
        CGRect frame = view->frame();
        onScreen = CGPointMake(frame.origin.x + anchor.x * zoomScale_ - bounds().origin.x,
                               frame.origin.y + anchor.y * zoomScale_ - bounds().origin.y);
    }
    applyZoom(scale, anchor, onScreen);
}

void UIScrollView::platformEndPinch() {
    zooming_ = false;
    auto delegate = this->delegate();
    if (!delegate) return;
    auto view = delegate->viewForZoomingInScrollView(*this);
    delegate->scrollViewDidEndZooming(*this, view.get(), zoomScale_);
}
